# Exporting shapefiles: the contours of a 1000 x 1000 grid at 50 levels and a
# layer of 10,000 wells, each as the export command writes it (aim: under a
# second each).
quarn_add_bench(shapefile_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/shapefile_export.cpp ${CMAKE_CURRENT_LIST_DIR}/CoreBenchMain.cpp
                LIBS quarn_export_shapefile quarn_isoliner quarn_db Qt6::Core)
