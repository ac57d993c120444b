# Plays one driver script headless in a fresh data directory; fails when the script fails.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${BIN} --headless --seed 1 --data-dir ${DATA} --script ${SCRIPT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()
