# Data and player files replaced by what no loader may hang on or read whole: named pipes, and
# sparse files far larger than their format can hold. The game must start, walk to the main menu
# and end in time, with a log line for each refused file. And the temporary file a save cut short
# left behind is removed at start-up.
foreach(hostile_case fifo huge stale)
  add_test(NAME files_hostile_${hostile_case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/files_hostile.sh ${QUILLIMO_STAGE_DIR} ${hostile_case})
  set_tests_properties(files_hostile_${hostile_case} PROPERTIES TIMEOUT 60)
endforeach()
