# Shared build helpers.  Each subsystem folder is its own small static library so
# that the layers stay visible in the build: core libraries link Qt Core/Gui only,
# and a widget header included from one of them fails to compile.

function(quarn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wno-unused-parameter)
endfunction()

# quarn_core_library(<name> [DEPS <targets>...])
# Builds every .cpp of the calling folder (not recursive) into quarn_<name>.
function(quarn_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${ARG_SOURCES})
  add_library(quarn_${name} STATIC ${srcs})
  target_include_directories(quarn_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quarn_${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
  set_target_properties(quarn_${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
  quarn_warnings(quarn_${name})
  set_property(GLOBAL APPEND PROPERTY QUARN_CORE_LIBS quarn_${name})
endfunction()

# What a development machine may set for OpenBLAS and a user's machine does
# not: every test runs without it, as the program runs for a user.  A list of
# ENVIRONMENT_MODIFICATION operations.
set(QUARN_OPENBLAS_UNSET
  "OPENBLAS_CORETYPE=unset:;OPENBLAS_L2_SIZE=unset:;OPENBLAS_NUM_THREADS=unset:;GOTO_NUM_THREADS=unset:;OPENBLAS_BLOCK_FACTOR=unset:;OPENBLAS_THREAD_TIMEOUT=unset:;OPENBLAS_VERBOSE=unset:")

# quarn_add_test(<name> [GUI] SOURCES <files> LIBS <targets>)
# GUI tests get a QApplication; the others a QGuiApplication.
# One GoogleTest executable; its cases are discovered when CTest runs.
function(quarn_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(test_main quarn_testmain_gui quarn_testsupport_gui)
  else()
    set(test_main quarn_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quarn_testsupport ${test_main} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUARN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QUARN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  quarn_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
               TIMEOUT 300)
  # The discovery passes a property's list on as separate words, so the
  # environment's modifications reach the discovered cases from a file that
  # CTest reads after them.
  set(environment ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment}
    "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION [[${QUARN_OPENBLAS_UNSET}]])\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endfunction()

# Adds every immediate sub-folder of the calling folder that has a CMakeLists.txt.
function(quarn_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
