# The system-information reader's tests: their own binary, since the generic
# per-folder test list does not cover the platform folder.
add_executable(system_info_tests "${CMAKE_CURRENT_LIST_DIR}/system_info_test.cpp")
target_link_libraries(system_info_tests PRIVATE zelmor_system_info GTest::gtest GTest::gtest_main
  zelmor_warnings zelmor_sanitizers)
zelmor_unit_tests(system_info_tests)

# The shell's unit tests, the program around a fixture page and the window tests.
include("${CMAKE_CURRENT_LIST_DIR}/shell.cmake")
