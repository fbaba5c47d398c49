quarn_add_bench(writer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/writer_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/CoreBenchMain.cpp
  LIBS quarn_solver_input quarn_db Qt6::Core)
