# Playing the shipped levels on the staged game: solving levels 1 and 2 with placed arrows (once
# with a right-button drag of the map before the arrow), and failing level 1 by sending its
# creatures into a hole (once with the token taken by a quick tap).
foreach(play_case solve fail tap drag)
  add_test(NAME play_level_${play_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/play_level.sh ${QUILLIMO_STAGE_DIR} ${play_case})
  set_tests_properties(play_level_${play_case} PROPERTIES TIMEOUT 240)
endforeach()
