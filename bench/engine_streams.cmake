quarn_add_bench(engine_streams SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_streams.cpp LIBS quarn_engine)
