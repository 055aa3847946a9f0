include("${CMAKE_CURRENT_LIST_DIR}/invoke/tests.cmake")
# The zelmor-engine runner, called as a user would call it.
set(_engine "$<TARGET_FILE:zelmor-engine>")

add_test(NAME engine_tool.preview_prints_the_record_of_a_valid_set
  COMMAND ${_engine} preview 15 6 4 5)
set_tests_properties(engine_tool.preview_prints_the_record_of_a_valid_set PROPERTIES
  LABELS integration
  PASS_REGULAR_EXPRESSION "^\\{\"valid\":true,\"error\":null,\"formations\":3003,\"full_wheel\":5005,\"lower_bound\":22,\"lower_bound_is_schonheim\":false,\"memory_bytes\":42042,\"sentence\":\"se 5 das sorteadas estiverem entre as 15, garanto quadra\"\\}\n$")

add_test(NAME engine_tool.preview_prints_the_record_of_an_invalid_set
  COMMAND ${_engine} preview 70 6 4 5)
set_tests_properties(engine_tool.preview_prints_the_record_of_an_invalid_set PROPERTIES
  LABELS integration
  PASS_REGULAR_EXPRESSION "^\\{\"valid\":false,\"error\":\"Dezenas deve ficar entre 3 e 64\",\"formations\":12103014,.*\"lower_bound\":12529,")

foreach(_case "missing;preview;15;6;4" "negative;preview;15;-6;4;5" "non_numeric;preview;15;6;x;5" "unknown_verb;bogus")
  list(POP_FRONT _case _name)
  add_test(NAME engine_tool.bad_arguments_exit_2_${_name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${_engine};${_case}" -DEXPECTED_EXIT=2 "-DEXPECTED_STDERR=zelmor-engine"
      -P "${CMAKE_CURRENT_LIST_DIR}/expect_exit.cmake")
  set_tests_properties(engine_tool.bad_arguments_exit_2_${_name} PROPERTIES LABELS integration)
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/engine_run.cmake")
