quarn_add_bench(view_segments SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_segments.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp LIBS quarn_view)
