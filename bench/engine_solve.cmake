quarn_add_bench(engine_solve SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_solve.cpp LIBS quarn_engine)
