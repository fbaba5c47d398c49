quarn_add_bench(basemaps_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/basemaps_draw.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp LIBS quarn_basemaps GDAL::GDAL)
