# Options the game cannot honour are refused in one clear message with exit
# code 2, before a window opens: a stage outside the campaign (the message
# names the range), an unknown screen (the message lists the screens), and
# --help lists the screens too. The screenshot path is used, so the refusals
# need no display, and a stage that was wrongly accepted would be saved.
# Run with -DOSSWARD=<the game> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(cases
  "--stage 999|1 to 120"
  "--stage 121|1 to 120"
  "--stage 0|1 to 120"
  "--stage -5|1 to 120"
  "--stage 2x|1 to 120"
  "--screen Nowhere|Army, Battle, Equipment, Hero, Shop, StageSelect, Title")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 options)
  list(GET parts 1 expected)
  set(shown "${options}")
  separate_arguments(options)
  set(screen --screen Battle)
  if(options MATCHES "--screen")
    set(screen)
  endif()
  execute_process(
    COMMAND "${OSSWARD}" --screenshot "${WORK}/shot.png" ${screen} ${options} --data-dir "${WORK}/data"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "\"${shown}\" ended with \"${code}\", not the bad-option code 2\n${out}${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${shown}\" should be refused naming \"${expected}\"; the game said:\n${err}")
  endif()
  if(EXISTS "${WORK}/shot.png")
    message(FATAL_ERROR "\"${shown}\" was refused but a screenshot was taken anyway")
  endif()
endforeach()
execute_process(COMMAND "${OSSWARD}" --help RESULT_VARIABLE code OUTPUT_VARIABLE out TIMEOUT 10)
file(REMOVE_RECURSE "${WORK}")
if(NOT code EQUAL 0 OR NOT out MATCHES "Army, Battle, Equipment, Hero, Shop, StageSelect, Title")
  message(FATAL_ERROR "--help should list the screens; it said (code ${code}):\n${out}")
endif()
