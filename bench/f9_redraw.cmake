# Model > Solve (F9) through the main window on 2,000 river segments and 200
# wells, with contours, to the redrawn map (aim: under 0.5 s), split into its
# phases; then quarn1 and isoliner alone.  Needs quarn1 and isoliner built.
quarn_add_bench(f9_redraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/f9_redraw.cpp LIBS quarn_gui quarn_testsupport_gui)
add_dependencies(f9_redraw quarn1 isoliner)
