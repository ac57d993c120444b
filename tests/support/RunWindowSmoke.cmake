# Starts the game in a window under Xvfb, plays the smoke script (which takes a screenshot),
# then checks the picture is a scene and not a blank or flat frame.
#   BIN, SCRIPT, DATA, XVFB_RUN, CHECK: the game, the script, a fresh data folder, xvfb-run and
#   the test program that judges the picture; ARGS: more of the game's options (a ;-list);
#   FILTER: the tests of CHECK that judge it (one test).
if(NOT FILTER)
  set(FILTER "ScreenshotFile.*")
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(READ ${SCRIPT} text)
string(REPLACE "@SHOT@" "${DATA}/smoke.png" text "${text}")
file(WRITE ${DATA}/smoke.play "${text}")
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${BIN} --seed 1 --data-dir ${DATA} ${ARGS}
    --script ${DATA}/smoke.play
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window run failed (exit ${rc})\n${out}\n${err}")
endif()
set(ENV{LONGSHOT_SCREENSHOT} ${DATA}/smoke.png)
execute_process(COMMAND ${CHECK} --gtest_filter=${FILTER} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "PASSED  \\] 1 test")
  message(FATAL_ERROR "the screenshot does not show the scene\n${out}\n${err}")
endif()
