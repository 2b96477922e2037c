# The level preview on a level whose plate lies under its generator (only where the tool is built).
if(TARGET levelpreview)
  add_test(NAME level_preview_plate_on_generator
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/level_preview.sh ${QUILLIMO_STAGE_DIR} plate
                   $<TARGET_FILE:levelc> $<TARGET_FILE:levelpreview>)
  set_tests_properties(level_preview_plate_on_generator PROPERTIES TIMEOUT 60)
endif()
