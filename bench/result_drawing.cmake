# Drawing the solution's contours (a 1000 x 1000 grid at 50 levels) and
# pathlines (10,000 points with time tics) on the map picture.
quarn_add_bench(result_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_drawing.cpp ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp
                LIBS quarn_results_display quarn_isoliner)
