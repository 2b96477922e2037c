# The front screens of the staged game, walked with scripted clicks and typing: the language menu,
# the logo splash, the start screen and the profile screen, where a typed name becomes a profile
# file in user/ (and, without a user/ folder, nothing is made).
foreach(front_case newprofile nouser)
  add_test(NAME screens_front_${front_case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/screens_front.sh ${QUILLIMO_STAGE_DIR} ${front_case})
  set_tests_properties(screens_front_${front_case} PROPERTIES TIMEOUT 60)
endforeach()
