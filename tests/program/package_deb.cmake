# The Debian package of the build: made by CPack, checked by lintian, desktop-file-validate and
# appstreamcli, unpacked into a scratch folder and its game run from there (cmake/package.cmake
# says what goes where). The sanitizer and fuzz builds make no package.
if(NOT QUILLIMO_SANITIZE AND NOT QUILLIMO_FUZZ)
  add_test(NAME package_deb COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package_deb.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
endif()
