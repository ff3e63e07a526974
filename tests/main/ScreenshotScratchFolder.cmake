# A screenshot without --data-dir plays in a temporary data folder of its
# own. Folders and links planted in the temporary folder under every name a
# guess could give it (the names of the next few hundred processes) must be
# left exactly as they were: nothing saved into a link's target, nothing
# deleted from a planted folder. The game's own folder is gone afterwards.
# Run with -DOSSWARD=<the game> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tmp" "${WORK}/target")
file(READ /proc/sys/kernel/ns_last_pid last)
string(STRIP "${last}" last)
math(EXPR from "${last} + 1")
math(EXPR to "${last} + 400")
set(planted "")
foreach(pid RANGE ${from} ${to})
  math(EXPR odd "${pid} % 2")
  if(odd)
    file(MAKE_DIRECTORY "${WORK}/tmp/ossward-screenshot-${pid}")
    file(WRITE "${WORK}/tmp/ossward-screenshot-${pid}/precious" "keep")
  else()
    file(CREATE_LINK "${WORK}/target" "${WORK}/tmp/ossward-screenshot-${pid}" SYMBOLIC)
  endif()
  list(APPEND planted "ossward-screenshot-${pid}")
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${WORK}/tmp" "${OSSWARD}" --screenshot "${WORK}/shot.png" --screen Equipment
          --frames 3
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the screenshot failed with ${code}")
endif()

file(GLOB saved_through_a_link "${WORK}/target/*")
if(saved_through_a_link)
  message(FATAL_ERROR "the screenshot wrote into a planted link's target: ${saved_through_a_link}")
endif()
foreach(pid RANGE ${from} ${to})
  math(EXPR odd "${pid} % 2")
  if(odd AND NOT EXISTS "${WORK}/tmp/ossward-screenshot-${pid}/precious")
    message(FATAL_ERROR "the screenshot deleted the planted folder ossward-screenshot-${pid}")
  endif()
endforeach()
file(GLOB left RELATIVE "${WORK}/tmp" "${WORK}/tmp/*")
list(REMOVE_ITEM left ${planted})
if(left)
  message(FATAL_ERROR "the screenshot left its temporary folder behind: ${left}")
endif()
file(REMOVE_RECURSE "${WORK}")
