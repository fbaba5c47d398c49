# Redraw of a project with 10,000 elements and 100,000 vertices at 1920 x 1080.
quarn_add_bench(element_redraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/element_redraw.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp LIBS quarn_elements quarn_db)
