# Where the player's files go: the per-user folder by XDG_DATA_HOME and by HOME, the files of a
# user/ folder beside the program moved there once, and an installed game in a read-only folder.
foreach(user_case xdg home move install)
  add_test(NAME user_files_${user_case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/user_files.sh ${QUILLIMO_STAGE_DIR} ${user_case})
  set_tests_properties(user_files_${user_case} PROPERTIES TIMEOUT 60)
endforeach()
