# cmake -DENGINE=path -DWORK=dir -P engine_run_twice.cmake
# Runs the same Rule run twice and requires identical output, a final-progress
# line with its keys in order and one game per line; then feeds the wheel back
# with --initial and requires the same wheel again.
set(args run 12 6 4 5 --seed 59087 --no-anneal)
foreach(i 1 2)
  execute_process(COMMAND ${ENGINE} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out${i} ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${i} exited ${code}: ${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with the same seed differ:\n${out1}\n---\n${out2}")
endif()
if(NOT out1 MATCHES "^\\{\"phase\":5,\"complete\":1,\"total\":([0-9]+),\"best_total\":[0-9]+,\"max_total\":[0-9]+,\"moves\":[0-9]+,\"moved\":[0-9]+,\"deleted\":[0-9]+,\"uncovered\":0\\}\n")
  message(FATAL_ERROR "unexpected first line: ${out1}")
endif()
set(total ${CMAKE_MATCH_1})
# Everything after the first line (REGEX REPLACE would anchor ^ at every match).
function(after_first_line text out)
  string(FIND "${text}" "\n" newline)
  math(EXPR start "${newline} + 1")
  string(SUBSTRING "${text}" ${start} -1 rest)
  set(${out} "${rest}" PARENT_SCOPE)
endfunction()
after_first_line("${out1}" games)
string(REGEX MATCHALL "[0-9][0-9] [0-9][0-9] [0-9][0-9] [0-9][0-9] [0-9][0-9] [0-9][0-9]\n" rows "${games}")
list(LENGTH rows count)
if(NOT count EQUAL total)
  message(FATAL_ERROR "${total} games announced, ${count} game lines printed:\n${games}")
endif()

file(WRITE "${WORK}/wheel.txt" "${games}")
execute_process(COMMAND ${ENGINE} run 12 6 4 5 --seed 1 --no-anneal --initial "${WORK}/wheel.txt"
  RESULT_VARIABLE code OUTPUT_VARIABLE again ERROR_VARIABLE err)
after_first_line("${again}" again_games)
if(NOT code EQUAL 0 OR NOT again_games STREQUAL games)
  message(FATAL_ERROR "continuing from the wheel gave (${code}) ${again} ${err}")
endif()
