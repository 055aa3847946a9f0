# The run verb of zelmor-engine: reproducible output and argument errors.
if(TARGET zelmor-engine)
  set(_engine "$<TARGET_FILE:zelmor-engine>")
  set(_work "${CMAKE_CURRENT_BINARY_DIR}/engine_run")
  file(MAKE_DIRECTORY "${_work}")

  add_test(NAME engine_tool.run_twice_with_the_same_seed_prints_the_same_wheel
    COMMAND ${CMAKE_COMMAND} "-DENGINE=${_engine}" "-DWORK=${_work}"
      -P "${CMAKE_CURRENT_LIST_DIR}/engine_run_twice.cmake")
  set_tests_properties(engine_tool.run_twice_with_the_same_seed_prints_the_same_wheel PROPERTIES LABELS integration)

  file(WRITE "${_work}/short_game.txt" "1 2 3\n")
  foreach(_case
      "no_seed;run;12;6;4;5"
      "invalid_params;run;12;12;4;5;--seed;1"
      "bad_seed;run;12;6;4;5;--seed;x"
      "negative_time;run;12;6;4;5;--seed;1;--time-limit;-1"
      "missing_value;run;12;6;4;5;--seed"
      "unknown_option;run;12;6;4;5;--seed;1;--fast"
      "missing_file;run;12;6;4;5;--seed;1;--initial;${_work}/none.txt"
      "short_game;run;12;6;4;5;--seed;1;--initial;${_work}/short_game.txt")
    list(POP_FRONT _case _name)
    add_test(NAME engine_tool.run_bad_arguments_exit_2_${_name}
      COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${_engine};${_case}" -DEXPECTED_EXIT=2 "-DEXPECTED_STDERR=zelmor-engine run"
        -P "${CMAKE_CURRENT_LIST_DIR}/expect_exit.cmake")
    set_tests_properties(engine_tool.run_bad_arguments_exit_2_${_name} PROPERTIES LABELS integration)
  endforeach()
endif()
