quarn_add_bench(map_redraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_redraw.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp LIBS quarn_view)
# The map host of the view tests stands in for the main window.
target_include_directories(map_redraw PRIVATE ${PROJECT_SOURCE_DIR}/tests/view)
