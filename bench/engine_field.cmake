quarn_add_bench(engine_field SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_field.cpp LIBS quarn_engine)
