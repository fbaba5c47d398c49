# The seed run of one fuzz target: every seed read once, and the outcomes of
# the named seeds compared with what they are known to give, so that a
# target which never reaches its reader (a set-up that fails, a reader that
# refuses everything) fails here rather than reporting executions that
# tested nothing.
#
#   cmake -DFUZZER=<target>_fuzzer -DSEEDS=<folder> -DOUTCOMES=<file> -P RunSeeds.cmake
#
# OUTCOMES holds lines "<seed> <outcome>": the seed's file name, one blank and
# an outcome line the target must report for it (fuzz::outcome in
# FuzzInput.h); a seed may be named on several lines, and lines starting
# with "#" are comments.  The target runs over the seed files one by one
# (libFuzzer's "Running: <file>" line tells which seed an outcome is of).
cmake_minimum_required(VERSION 3.20)

file(GLOB seeds LIST_DIRECTORIES false "${SEEDS}/*")
list(SORT seeds)
if(NOT seeds)
  message(FATAL_ERROR "No seeds in ${SEEDS}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QUARN_FUZZ_OUTCOMES=1 "${FUZZER}" ${seeds}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
# The output's lines as a list: semicolons would split a line, and square
# brackets would keep lines from being split.
macro(listSafe var)
  string(REPLACE ";" "<semicolon>" ${var} "${${var}}")
  string(REPLACE "[" "<bracket>" ${var} "${${var}}")
  string(REPLACE "]" "<end-bracket>" ${var} "${${var}}")
endmacro()
macro(listRestored var)
  string(REPLACE "<semicolon>" ";" ${var} "${${var}}")
  string(REPLACE "<bracket>" "[" ${var} "${${var}}")
  string(REPLACE "<end-bracket>" "]" ${var} "${${var}}")
endmacro()
listSafe(output)
string(REPLACE "\n" ";" lines "${output}")
if(NOT status EQUAL 0)
  listRestored(output)
  message("${output}")
  message(FATAL_ERROR "${FUZZER} failed on its seeds (${status})")
endif()

# What each seed reported: reported_<seed> holds its outcome lines.
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Running: (.*)$")
    get_filename_component(current "${CMAKE_MATCH_1}" NAME)
    set(ran_${current} TRUE)
  elseif(line MATCHES "^quarn-fuzz outcome: (.*)$")
    list(APPEND reported_${current} "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(READ "${OUTCOMES}" expectations)
listSafe(expectations)
string(REPLACE "\n" ";" expectations "${expectations}")
set(failures "")
set(checked 0)
foreach(expectation IN LISTS expectations)
  if(expectation MATCHES "^#" OR expectation STREQUAL "")
    continue()
  endif()
  if(NOT expectation MATCHES "^([^ ]+) (.+)$")
    message(FATAL_ERROR "${OUTCOMES}: not \"<seed> <outcome>\": ${expectation}")
  endif()
  set(seed "${CMAKE_MATCH_1}")
  set(wanted "${CMAKE_MATCH_2}")
  math(EXPR checked "${checked} + 1")
  if(NOT ran_${seed})
    string(APPEND failures "  ${seed}: no such seed ran\n")
    continue()
  endif()
  list(FIND reported_${seed} "${wanted}" found)
  if(found EQUAL -1)
    string(REPLACE ";" "\n    " got "${reported_${seed}}")
    if(got STREQUAL "")
      set(got "(nothing)")
    endif()
    string(APPEND failures "  ${seed}: wanted \"${wanted}\", reported:\n    ${got}\n")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "${OUTCOMES} names no seed's outcome")
endif()
if(failures)
  listRestored(failures)
  message(FATAL_ERROR "${FUZZER}: seeds without their known outcome:\n${failures}")
endif()
message(STATUS "${checked} outcomes as known")
