# The front-end flow on the staged game: language, splash, start and profile screens, the main
# menu starting a game, the pause screen resuming it and leaving it for the menu, and the
# celebration when the profile's level has no file; and the same with every press released in
# the frame of the press (quick taps).
foreach(menu_case flow taps nolevel)
  add_test(NAME screens_menu_${menu_case}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/screens_menu.sh ${QUILLIMO_STAGE_DIR} ${menu_case})
  set_tests_properties(screens_menu_${menu_case} PROPERTIES TIMEOUT 120)
endforeach()
