# The set-up script's run command: builds only the staged game and passes its further arguments
# to the game. Run on a copy of the script with stand-ins for cmake, dpkg and the game.
add_test(NAME quillimo_sh_run
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/quillimo_sh.sh ${QUILLIMO_STAGE_DIR} run ${CMAKE_SOURCE_DIR})
set_tests_properties(quillimo_sh_run PROPERTIES TIMEOUT 60)
