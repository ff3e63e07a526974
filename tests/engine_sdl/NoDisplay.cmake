# Started with no display and no video driver asked for, the game says so in
# one line (naming --screenshot) and exits non-zero at once, instead of
# running on an invisible fall-back driver.
# Run with -DOSSWARD=<the game> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          "${OSSWARD}" --data-dir "${WORK}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 10)
file(REMOVE_RECURSE "${WORK}")
if(code STREQUAL "0" OR NOT code MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the game without a display ended with \"${code}\", not a failure code\n${err}")
endif()
string(STRIP "${err}" said)
string(FIND "${said}" "\n" newline)
if(NOT newline EQUAL -1 OR NOT said MATCHES "display" OR NOT said MATCHES "--screenshot")
  message(FATAL_ERROR "the game without a display should say so in one line naming --screenshot; it said:\n${err}")
endif()
