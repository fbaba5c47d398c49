quarn_add_bench(basemaps_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/basemaps_draw.cpp LIBS quarn_basemaps GDAL::GDAL)
