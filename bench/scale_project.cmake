# The scale project (ScaleProject.h): 100,000 wells and 20,000 line-sink
# segments, and the operations on it that must each finish in seconds.
quarn_add_bench(scale_project SOURCES ${CMAKE_CURRENT_LIST_DIR}/scale_project.cpp ${CMAKE_CURRENT_LIST_DIR}/scale_project_draw.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/GuiBenchMain.cpp
                LIBS quarn_modflow_extract quarn_exchange quarn_export_cad quarn_export_shapefile quarn_editing quarn_elements quarn_solver_run
                     quarn_solver_input quarn_db_maintenance quarn_db)
# Writes the scale project to a file for a look through the window:
# scale_project_build <file> [seed].
add_executable(scale_project_build EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/scale_project_build.cpp)
target_link_libraries(scale_project_build PRIVATE quarn_db Qt6::Core)
set_target_properties(scale_project_build PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
quarn_warnings(scale_project_build)
add_dependencies(bench scale_project_build)
