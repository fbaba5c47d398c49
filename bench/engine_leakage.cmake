quarn_add_bench(engine_leakage SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_leakage.cpp LIBS quarn_engine)
