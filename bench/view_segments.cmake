quarn_add_bench(view_segments SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_segments.cpp LIBS quarn_view)
