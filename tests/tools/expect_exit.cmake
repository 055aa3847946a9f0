# cmake -DCOMMAND="a;b;c" -DEXPECTED_EXIT=N -DEXPECTED_STDERR=REGEX -P expect_exit.cmake
# Runs COMMAND and fails unless it exits with EXPECTED_EXIT and its standard
# error matches EXPECTED_STDERR (a crash or any other code fails the test).
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_EXIT}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED EXPECTED_STDERR AND NOT err MATCHES "${EXPECTED_STDERR}")
  message(FATAL_ERROR "stderr does not match \"${EXPECTED_STDERR}\": ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unexpected output on stdout: ${out}")
endif()
