quarn_add_bench(engine_trace SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_trace.cpp LIBS quarn_engine)
