# The shell's unit tests, the program built around a fixture page, and the
# window tests that drive it under Xvfb with WebKitWebDriver.
zelmor_embed_page(zelmor_shell_fixture_assets "${CMAKE_CURRENT_LIST_DIR}/fixtures/page")

# zelmor_shell_test_binary(NAME DIR PATTERN): the tests of DIR matching
# PATTERN against the host, the shell and the fixture page.
function(zelmor_shell_test_binary name dir pattern)
  zelmor_sources(sources "${dir}" "${pattern}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zelmor_host zelmor_shell GTest::gtest GTest::gtest_main GTest::gmock
    zelmor_warnings zelmor_sanitizers zelmor_shell_fixture_assets)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    ZELMOR_BINARY_DIR="${PROJECT_BINARY_DIR}" ZELMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  zelmor_unit_tests(${name})
endfunction()

# The system reader's tests in this folder have a binary of their own.
zelmor_shell_test_binary(shell_tests "${CMAKE_CURRENT_LIST_DIR}" "shell_*_test.cpp")

# The program itself around the fixture page, which never reveals the window
# by itself: the window tests decide when janela_pronta is called.
add_executable(zelmor-fixture "${PROJECT_SOURCE_DIR}/src/lib/host/main.cpp")
target_link_libraries(zelmor-fixture PRIVATE zelmor_host zelmor_shell_fixture_assets zelmor_warnings zelmor_sanitizers)
set_target_properties(zelmor-fixture PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

# The real program whose updater can be pointed at tools/update-server.
add_executable(zelmor-update-test "${CMAKE_CURRENT_LIST_DIR}/update_host_main.cpp")
target_link_libraries(zelmor-update-test PRIVATE zelmor_host zelmor_page_assets zelmor_warnings zelmor_sanitizers)
set_target_properties(zelmor-update-test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

# The real program whose engine sees a stop a second late.
add_executable(zelmor-slow-stop-test "${CMAKE_CURRENT_LIST_DIR}/slow_stop_host_main.cpp")
target_link_libraries(zelmor-slow-stop-test PRIVATE zelmor_host zelmor_page_assets zelmor_warnings zelmor_sanitizers)
set_target_properties(zelmor-slow-stop-test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

# A window manager's close request (Alt+F4) for window tests, which run
# without a window manager.
find_package(X11 REQUIRED)
add_executable(zelmor-close-request "${CMAKE_CURRENT_LIST_DIR}/close_request_main.cpp")
target_link_libraries(zelmor-close-request PRIVATE X11::X11 zelmor_warnings)

file(GLOB _e2e_tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/e2e/*.test.mjs")
foreach(file IN LISTS _e2e_tests)
  get_filename_component(name "${file}" NAME_WE)
  add_test(NAME "window_${name}"
    COMMAND "${PROJECT_SOURCE_DIR}/tests/e2e/xvfb.sh" node --test --test-reporter=tap "${file}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/e2e")
  # One window test at a time: each runs a whole web engine, and two side by
  # side on a busy machine only slow each other. Other tests still run beside
  # them. The time-out stops a hung file; a loaded machine needs minutes.
  set_tests_properties("window_${name}" PROPERTIES LABELS integration TIMEOUT 900 RESOURCE_LOCK zelmor_window
    ENVIRONMENT "ZELMOR_FIXTURE=$<TARGET_FILE:zelmor-fixture>;ZELMOR_PROGRAM=${PROJECT_BINARY_DIR}/zelmor;ZELMOR_UPDATE_PROGRAM=$<TARGET_FILE:zelmor-update-test>;ZELMOR_SLOW_STOP_PROGRAM=$<TARGET_FILE:zelmor-slow-stop-test>;ZELMOR_RECORDER=$<TARGET_FILE:update_recorder>;ZELMOR_CLOSE_REQUEST=$<TARGET_FILE:zelmor-close-request>;ZELMOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endforeach()

