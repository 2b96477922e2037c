# Two copies of the game on one player's folder: the second says so in its window and ends with
# exit code 0 having written nothing; the lock goes with the first copy, even when it is killed.
add_test(NAME second_copy
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/second_copy.sh ${QUILLIMO_STAGE_DIR} second_copy)
set_tests_properties(second_copy PROPERTIES TIMEOUT 90)
