# Start-up, display fallbacks, debug log and resource loading, run on the staged game.
foreach(shell_case debug nodebug fail640 failboth nodisplay novideo missing nogamedir)
  add_test(NAME shell_startup_${shell_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/shell_startup.sh ${QUILLIMO_STAGE_DIR} ${shell_case})
  set_tests_properties(shell_startup_${shell_case} PROPERTIES TIMEOUT 60)
endforeach()
