# The DXF and boundary-line exports of the contours that isoliner writes for
# a 1000 x 1000 grid at 50 levels, from the run's file to the finished file.
quarn_add_bench(cad_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_export.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp
                LIBS quarn_export_cad quarn_isoliner)
