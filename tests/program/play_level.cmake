# Playing the shipped levels on the staged game: solving levels 1 and 2 with placed arrows, and
# failing level 1 by sending its creatures into a hole (once with the token taken by a quick tap).
foreach(play_case solve fail tap)
  add_test(NAME play_level_${play_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/play_level.sh ${QUILLIMO_STAGE_DIR} ${play_case})
  set_tests_properties(play_level_${play_case} PROPERTIES TIMEOUT 240)
endforeach()
