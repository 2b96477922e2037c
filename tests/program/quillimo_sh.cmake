# The set-up script's run command: builds only the staged game and passes its further arguments
# to the game. Run on a copy of the script with stand-ins for cmake, dpkg and the game. And its
# job count: QUILLIMO_JOBS limits the builds, CTest and the fuzzers run side by side (the test
# command with stand-ins for cmake, ctest and the fuzz runs), and the level replay's workers.
foreach(sh_case run jobs)
  add_test(NAME quillimo_sh_${sh_case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/quillimo_sh.sh ${QUILLIMO_STAGE_DIR} ${sh_case} ${CMAKE_SOURCE_DIR})
  set_tests_properties(quillimo_sh_${sh_case} PROPERTIES TIMEOUT 60)
endforeach()
if(TARGET replay)
  add_test(NAME replay_jobs_from_environment
           COMMAND ${CMAKE_COMMAND} -E env QUILLIMO_JOBS=3
                   sh ${CMAKE_CURRENT_SOURCE_DIR}/replay/check.sh $<TARGET_FILE:replay>
                   ${CMAKE_CURRENT_SOURCE_DIR}/replay/solvable 0 "on 3 workers")
  set_tests_properties(replay_jobs_from_environment PROPERTIES TIMEOUT 60)
endif()
