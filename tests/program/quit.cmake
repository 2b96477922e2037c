# The quit sequence of the staged game, ended by a window close on its first screen (also under
# a file-size limit that makes every write fail).
foreach(quit_case hiscores nouser filesize)
  add_test(NAME quit_${quit_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/quit.sh ${QUILLIMO_STAGE_DIR} ${quit_case})
  set_tests_properties(quit_${quit_case} PROPERTIES TIMEOUT 60)
endforeach()
