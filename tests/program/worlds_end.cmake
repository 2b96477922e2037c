# The world change into world 5 and the end of the game after level 100, with the finished-profile
# rule of the world file.
foreach(end_case world5 end100)
  add_test(NAME worlds_end_${end_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/worlds_end.sh ${QUILLIMO_STAGE_DIR} ${end_case}
                   $<TARGET_FILE:levelc>)
  set_tests_properties(worlds_end_${end_case} PROPERTIES TIMEOUT 180)
endforeach()
