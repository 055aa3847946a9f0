# The run verb of zelmor-engine: reproducible output and argument errors.
set(_engine "$<TARGET_FILE:zelmor-engine>")
set(_work "${CMAKE_CURRENT_BINARY_DIR}/engine_run")
file(MAKE_DIRECTORY "${_work}")

add_test(NAME engine_tool.run_twice_with_the_same_seed_prints_the_same_wheel
  COMMAND ${CMAKE_COMMAND} "-DENGINE=${_engine}" "-DWORK=${_work}"
    -P "${CMAKE_CURRENT_LIST_DIR}/engine_run_twice.cmake")
set_tests_properties(engine_tool.run_twice_with_the_same_seed_prints_the_same_wheel PROPERTIES LABELS integration)

# A stop while a run of 18,643,560 formations fills its lists (about a
# second) or walks them (two minutes): the run once took seconds to see it
# in the first and half a minute to end in the validation that follows.
# The bound, 20 s, is a deadline for a hung stop on a slow or busy machine,
# still short of what the fault took; how quickly a stop is seen is the
# runner's figure, printed as stop_ms, not this test's.
foreach(_case "set_up;0;300" "construction;1;500")
  list(POP_FRONT _case _name _phase _delay)
  add_test(NAME engine_tool.run_stopped_during_its_${_name}_ends_at_once
    COMMAND ${_engine} run 40 12 5 7 --seed 1 --stop-in ${_phase} --stop-delay ${_delay})
  set_tests_properties(engine_tool.run_stopped_during_its_${_name}_ends_at_once PROPERTIES
    LABELS integration
    PASS_REGULAR_EXPRESSION "^\\{\"phase\":6,.*\"stop_ms\":([0-9]|[1-9][0-9]|[1-9][0-9][0-9]|[1-9][0-9][0-9][0-9]|1[0-9][0-9][0-9][0-9])\\}\n")
endforeach()

file(WRITE "${_work}/short_game.txt" "1 2 3\n")
foreach(_case
    "no_seed;run;12;6;4;5"
    "invalid_params;run;12;12;4;5;--seed;1"
    "bad_seed;run;12;6;4;5;--seed;x"
    "negative_time;run;12;6;4;5;--seed;1;--time-limit;-1"
    "missing_value;run;12;6;4;5;--seed"
    "unknown_option;run;12;6;4;5;--seed;1;--fast"
    "stop_in_no_phase;run;12;6;4;5;--seed;1;--stop-in;5"
    "missing_file;run;12;6;4;5;--seed;1;--initial;${_work}/none.txt"
    "short_game;run;12;6;4;5;--seed;1;--initial;${_work}/short_game.txt")
  list(POP_FRONT _case _name)
  add_test(NAME engine_tool.run_bad_arguments_exit_2_${_name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${_engine};${_case}" -DEXPECTED_EXIT=2 "-DEXPECTED_STDERR=zelmor-engine run"
      -P "${CMAKE_CURRENT_LIST_DIR}/expect_exit.cmake")
  set_tests_properties(engine_tool.run_bad_arguments_exit_2_${_name} PROPERTIES LABELS integration)
endforeach()

# A line of the games file is read and quoted only so far: a 1 GiB line once
# took 5 GB of memory and came back whole in the message.
string(REPEAT "1" 300 _long_word)
string(REPEAT "1 " 600 _long_line)
file(WRITE "${_work}/long_word.txt" "1 2 3 4 5 ${_long_word}\n")
file(WRITE "${_work}/long_line.txt" "1 2 3 4 5 6\n${_long_line}\n")
foreach(_case
    "long_word;11111111111111111111\\.\\.\\.. is not a new number of 1\\.\\.12"
    "long_line;line 2: longer than 1024 characters")
  list(POP_FRONT _case _name)
  add_test(NAME engine_tool.run_initial_file_with_a_${_name}_is_refused_briefly
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${_engine};run;12;6;4;5;--seed;1;--initial;${_work}/${_name}.txt"
      -DEXPECTED_EXIT=2 "-DEXPECTED_STDERR=${_case}" -P "${CMAKE_CURRENT_LIST_DIR}/expect_exit.cmake")
  set_tests_properties(engine_tool.run_initial_file_with_a_${_name}_is_refused_briefly PROPERTIES LABELS integration)
endforeach()
