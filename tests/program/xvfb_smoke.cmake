# The staged game in a real X window under Xvfb: the pointer moves and clicks in the window, and a
# capture of the window must be 640 x 480 and not blank. Skipped where xvfb-run or xdotool is missing.
add_test(NAME xvfb_smoke
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_smoke.sh ${QUILLIMO_STAGE_DIR}/quillimo)
set_tests_properties(xvfb_smoke PROPERTIES SKIP_RETURN_CODE 125 TIMEOUT 120)
