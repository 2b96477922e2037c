# A termination signal (SIGINT on the profile screen, SIGTERM on the main menu and in play) sent
# to the running game: the quit sequence runs with the profile saved, exit code 0.
foreach(terminate_case profiles menu play)
  add_test(NAME terminate_${terminate_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/terminate.sh ${QUILLIMO_STAGE_DIR} ${terminate_case})
  set_tests_properties(terminate_${terminate_case} PROPERTIES TIMEOUT 90)
endforeach()
