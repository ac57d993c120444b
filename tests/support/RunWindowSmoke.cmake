# Starts the game in a window under Xvfb, plays the smoke script (which takes a screenshot),
# then checks the picture is a scene and not a blank or flat frame.
#   BIN, SCRIPT, DATA, XVFB_RUN, CHECK: the game, the script, a fresh data folder, xvfb-run and
#   the test program that judges the picture; ARGS: more of the game's options (a ;-list);
#   FILTER: the tests of CHECK that judge it (one test).
#   COMPARE_ES: also play it with --gles, judge that picture the same way, and compare the two
#   with ScreenshotFile.SameOnCoreAndEs of COMPARE_CHECK (default CHECK).
if(NOT FILTER)
  set(FILTER "ScreenshotFile.ShowsAScene")
endif()
if(NOT COMPARE_CHECK)
  set(COMPARE_CHECK ${CHECK})
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(READ ${SCRIPT} text)

# run_and_check(NAME EXTRA_ARGS...): plays the script into ${DATA}/NAME.png and judges it.
function(run_and_check name)
  string(REPLACE "@SHOT@" "${DATA}/${name}.png" script "${text}")
  file(WRITE ${DATA}/${name}.play "${script}")
  # Each run gets a fresh store and progress, so both start from the same state.
  file(REMOVE_RECURSE ${DATA}/${name}-data)
  file(MAKE_DIRECTORY ${DATA}/${name}-data)
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${BIN} --seed 1 --data-dir ${DATA}/${name}-data
      ${ARGS} ${ARGN} --script ${DATA}/${name}.play
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "window run ${name} failed (exit ${rc})\n${out}\n${err}")
  endif()
  set(ENV{LONGSHOT_SCREENSHOT} ${DATA}/${name}.png)
  execute_process(COMMAND ${CHECK} --gtest_filter=${FILTER} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "PASSED  \\] 1 test")
    message(FATAL_ERROR "the screenshot ${name} does not show the scene\n${out}\n${err}")
  endif()
endfunction()

# expect_context(NAME ES): the run's log names the kind of context it drew on.
function(expect_context name es)
  file(READ ${DATA}/${name}-data/longshot.log log)
  string(FIND "${log}" ", OpenGL ES " at)
  if(es AND at EQUAL -1)
    message(FATAL_ERROR "the ${name} run did not draw on OpenGL ES\n${log}")
  elseif(NOT es AND NOT at EQUAL -1)
    message(FATAL_ERROR "the ${name} run drew on OpenGL ES, not core\n${log}")
  endif()
endfunction()

run_and_check(smoke)
if(COMPARE_ES)
  expect_context(smoke OFF)
  run_and_check(smoke-es --gles)
  expect_context(smoke-es ON)
  set(ENV{LONGSHOT_SCREENSHOT} ${DATA}/smoke.png)
  set(ENV{LONGSHOT_SCREENSHOT_ES} ${DATA}/smoke-es.png)
  execute_process(COMMAND ${COMPARE_CHECK} --gtest_filter=ScreenshotFile.SameOnCoreAndEs
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "PASSED  \\] 1 test")
    message(FATAL_ERROR "the pictures on OpenGL core and ES differ\n${out}\n${err}")
  endif()
endif()
