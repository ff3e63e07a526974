# A screenshot starts in the language saved in its data folder: the same
# screen shot from a folder that saved English and from one that saved
# Korean must come out different, and each must repeat itself exactly.
# Run with -DOSSWARD=<the game> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE "${WORK}")
foreach(language IN ITEMS en ko)
  file(MAKE_DIRECTORY "${WORK}/${language}")
  file(WRITE "${WORK}/${language}/prefs.json" "{\"settings.language\":\"${language}\"}")
  foreach(take IN ITEMS 1 2)
    execute_process(
      COMMAND "${OSSWARD}" --screenshot "${WORK}/${language}-${take}.png" --screen StageSelect --frames 3
              --data-dir "${WORK}/${language}"
      RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "the ${language} screenshot failed with ${code}")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${language}-1.png" "${WORK}/${language}-2.png"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "two ${language} screenshots of the same screen differ; the comparison below means nothing")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/en-1.png" "${WORK}/ko-1.png"
                RESULT_VARIABLE differs)
file(REMOVE_RECURSE "${WORK}")
if(NOT differs)
  message(FATAL_ERROR "the English and the Korean screenshots are the same: the saved language was ignored")
endif()
