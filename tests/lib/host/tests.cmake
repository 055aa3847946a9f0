# The host's start-up tests: configuration, page policy, reveal, commands and
# window icon, against the shell and the fixture page.
zelmor_shell_test_binary(host_tests "${CMAKE_CURRENT_LIST_DIR}")
# The bundle icons' tests read the files the build makes beside the program.
add_dependencies(host_tests zelmor_bundle_icons)
