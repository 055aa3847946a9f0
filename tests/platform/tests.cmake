# The system-information reader's tests: their own binary, since the generic
# per-folder test list does not cover the platform folder.
file(GLOB system_info_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/system_info*_test.cpp")
if(system_info_tests AND TARGET zelmor_system_info)
  add_executable(system_info_tests ${system_info_tests})
  target_link_libraries(system_info_tests PRIVATE zelmor_system_info GTest::gtest GTest::gtest_main
    zelmor_warnings zelmor_sanitizers)
  gtest_discover_tests(system_info_tests PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
endif()

# The shell's unit tests, the program around a fixture page and the window tests.
include("${CMAKE_CURRENT_LIST_DIR}/shell.cmake")
