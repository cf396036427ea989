# Shared build rules: warnings, source-relative __FILE__, and the helpers every area uses.

add_library(vyre_options INTERFACE)
target_compile_options(vyre_options INTERFACE
  -Wall -Wextra
  # __FILE__ relative to the source root, so error texts do not depend on the build machine
  -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(VYRE_WERROR)
  target_compile_options(vyre_options INTERFACE -Werror)
endif()
target_include_directories(vyre_options INTERFACE ${CMAKE_SOURCE_DIR})

# vyre_library(<name> [DEPS <targets>...])
# A static library of every .cpp in the calling folder.
function(vyre_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC vyre_options ${ARG_DEPS})
endfunction()

# vyre_test_suite(<name> LABEL <label> [DEPS <targets>...] [ENVIRONMENT <VAR=value>...]
#                 [RESOURCE_LOCK <lock>])
# One test executable of every .cpp in the calling folder, registered with CTest under one
# label, the area's name (`ctest -L concurrent`). The test presets set HOME inside the build
# tree and TZ=UTC, and every case runs with TMPDIR at VYRE_TEST_TMPDIR, so that no test
# writes outside the build tree; the test_tmpdir fixture checks that they leave nothing
# there (tests/CMakeLists.txt). ENVIRONMENT is added to every case's environment; cases of
# suites sharing a RESOURCE_LOCK never run at the same time (the suites that take the X
# display's input focus share "x11_focus").
set(VYRE_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
function(vyre_test_suite name)
  cmake_parse_arguments(ARG "" "LABEL;RESOURCE_LOCK" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vyre_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  set(environment TMPDIR=${VYRE_TEST_TMPDIR} ${ARG_ENVIRONMENT})
  set(properties LABELS ${ARG_LABEL} ENVIRONMENT "${environment}" FIXTURES_REQUIRED test_tmpdir)
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # Cases are named by their suites' name generators (tests/support/case_name.h): the
  # printed values CMake would put in the name are byte dumps for most parameter types.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# vyre_benchmark(<name> [DEPS <targets>...]): built, never measured by CTest.
function(vyre_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vyre_options ${ARG_DEPS} benchmark::benchmark)
endfunction()
