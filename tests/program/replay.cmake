# The level replay (tools/replay): every shipped level's solution completes, doing nothing does not,
# and enough seeds complete; and on small fixtures, that it finds what it must find. The replay is
# built in the normal build only, so these tests are there only too.
if(TARGET replay)
  add_test(NAME replay_levels COMMAND replay ${CMAKE_SOURCE_DIR}/data/levels)
  set_tests_properties(replay_levels PROPERTIES TIMEOUT 600)
  set(replay_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/replay)
  # case: folder, expected exit code, a line the report must hold
  foreach(replay_case "solvable|0|    2      3  " "idle_wins|1|FAIL level 2: doing nothing completes it"
                      "refused|1|the cell refused the down token"
                      "no_token|1|no bridge token came into the bar within 20 s"
                      "no_charge|1|accelerate 4: the accelerator had no charge left")
    string(REPLACE "|" ";" replay_case "${replay_case}")
    list(GET replay_case 0 folder)
    list(GET replay_case 1 code)
    list(GET replay_case 2 expected)
    add_test(NAME replay_fixture_${folder}
             COMMAND sh ${replay_fixtures}/check.sh $<TARGET_FILE:replay> ${replay_fixtures}/${folder} ${code} ${expected})
    set_tests_properties(replay_fixture_${folder} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
