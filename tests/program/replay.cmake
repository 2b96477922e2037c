# The level replay (tools/replay): every shipped level's solution completes, doing nothing does not,
# and enough seeds complete; its critique holds for every level but the breaches that
# data/levels/critique_pending.txt lists; and on small fixtures, that both find what they must
# find. The replay is built in the normal build only, so these tests are there only too.
if(TARGET replay)
  add_test(NAME replay_levels COMMAND replay ${CMAKE_SOURCE_DIR}/data/levels)
  set_tests_properties(replay_levels PROPERTIES TIMEOUT 600)
  add_test(NAME replay_critique COMMAND replay --critique --jobs 6 ${CMAKE_SOURCE_DIR}/data/levels)
  set_tests_properties(replay_critique PROPERTIES TIMEOUT 900)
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
  # case: folder, expected exit code, a line the critique must print
  foreach(critique_case "critique_fair|0|critique: 1 levels, 0 with breaches"
                        "critique_stall|1|C5 without move 1 (line 25: 0.5 down 4 1) it is still open after 300 s"
                        "critique_pending|0|C1 without move 2 (line 35: 2 down 8 2) it completes"
                        "critique_stale|1|FAIL level 2 no longer breaches C5"
                        "critique_lazy|1|C3 reversed completes"
                        "critique_tight|1|C4 move 1 (line 25: 6 down 4 3) completes only from 5.8 s to 7.9 s (2.1 s)")
    string(REPLACE "|" ";" critique_case "${critique_case}")
    list(GET critique_case 0 folder)
    list(GET critique_case 1 code)
    list(GET critique_case 2 expected)
    add_test(NAME replay_${folder}
             COMMAND sh ${replay_fixtures}/check.sh $<TARGET_FILE:replay> ${replay_fixtures}/${folder} ${code} ${expected}
                     --critique --jobs 4)
    set_tests_properties(replay_${folder} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
