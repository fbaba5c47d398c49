# Make MODFLOW Files: the whole MODFLOW-96 set of a 500 x 500 x 2 extract grid.
quarn_add_bench(modflow_packages SOURCES ${CMAKE_CURRENT_LIST_DIR}/modflow_packages.cpp ${CMAKE_CURRENT_LIST_DIR}/CoreBenchMain.cpp LIBS quarn_modflow_packages)
