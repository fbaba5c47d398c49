# The result tables window filled with 10,000 line-sink segments (aim: under
# 0.3 s to a painted grid).
quarn_add_bench(result_viewer SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_viewer.cpp LIBS quarn_gui)
