# The command runner zelmor-invoke, driven through pipes as a test would drive
# the page's commands: runs started, followed by snapshot polls, stopped and
# torn down through the real router.
find_package(nlohmann_json 3 REQUIRED)
zelmor_sources(_invoke_tests "${CMAKE_CURRENT_LIST_DIR}" "*_test.cpp")
list(APPEND _invoke_tests "${CMAKE_CURRENT_LIST_DIR}/invoker.cpp")
# The update test's stand-in installer, and the local update server and signing keys.
add_executable(update_recorder "${CMAKE_CURRENT_LIST_DIR}/recorder/update_recorder.cpp")
add_executable(invoke_tests ${_invoke_tests} "${PROJECT_SOURCE_DIR}/tests/update/support/update_fixture.cpp")
target_include_directories(invoke_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_compile_definitions(invoke_tests PRIVATE ZELMOR_RECORDER="$<TARGET_FILE:update_recorder>"
  ZELMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(invoke_tests update_recorder)
target_link_libraries(invoke_tests PRIVATE GTest::gtest GTest::gtest_main nlohmann_json::nlohmann_json
  zelmor_warnings zelmor_sanitizers)
target_compile_definitions(invoke_tests PRIVATE ZELMOR_INVOKE="$<TARGET_FILE:zelmor-invoke>")
add_dependencies(invoke_tests zelmor-invoke)
gtest_discover_tests(invoke_tests TEST_PREFIX "invoke." PROPERTIES LABELS integration DISCOVERY_TIMEOUT 60)
