# Apply Analytic Elements: 1,000 wells and 20,000 line-sink segments onto a 500 x 500 extract grid.
quarn_add_bench(modflow_apply SOURCES ${CMAKE_CURRENT_LIST_DIR}/modflow_apply.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp LIBS quarn_modflow_extract quarn_db)
