# Installing the game and packing it for Debian.
#
# cmake --install: the game folder (the program beside its read-only data) goes to
# PREFIX/lib/quillimo, with PREFIX/games/quillimo a link to the program; the player's files go to
# the per-user folder (see src/services/user_files.h), never into the installed folder. Beside it go
# the parts a desktop looks for at their usual places:
#   share/applications/quillimo.desktop                the menu entry
#   share/icons/hicolor/SIZExSIZE/apps/quillimo.png    the icon, 16 to 256 px, and
#   share/icons/hicolor/scalable/apps/quillimo.svg       as SVG
#   share/metainfo/org.example.quillimo.metainfo.xml   the software-centre entry
#   share/man/man6/quillimo.6.gz                       the manual page
#   share/doc/quillimo/                                copyright, changelog.gz, screenshots/
#   share/lintian/overrides/quillimo                   what lintian is told to accept, and why
#
# cpack -G DEB (after the normal build) packs that install with the prefix /usr into
# quillimo_VERSION_ARCH.deb; ./quillimo.sh package does both.
set(QUILLIMO_INSTALL_DIR lib/quillimo)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

# As a target, so that an install with --strip (and the package) strips the program.
install(TARGETS quillimo RUNTIME DESTINATION ${QUILLIMO_INSTALL_DIR})
install(DIRECTORY ${QUILLIMO_STAGE_DIR}/maps ${QUILLIMO_STAGE_DIR}/gfx ${QUILLIMO_STAGE_DIR}/music
                  ${QUILLIMO_STAGE_DIR}/game
        DESTINATION ${QUILLIMO_INSTALL_DIR}
        PATTERN "*_log.txt" EXCLUDE
        PATTERN "zeroes.TTF" EXCLUDE)
# The font is the system's Comfortaa Bold, which the build copied into the stage: the installed
# game links to it rather than carrying a second copy (relatively when the font lies under the
# prefix, as in the package). The command is a link in PREFIX/games, where Debian keeps games.
install(CODE "
    set(game \"\${CMAKE_INSTALL_PREFIX}/${QUILLIMO_INSTALL_DIR}\")
    set(font ${QUILLIMO_FONT_FILE})
    string(FIND \"\${font}\" \"\${CMAKE_INSTALL_PREFIX}/\" under_prefix)
    if(under_prefix EQUAL 0)
      file(RELATIVE_PATH font \"\${game}/gfx\" \"\${font}\")
    endif()
    file(CREATE_LINK \"\${font}\" \"\$ENV{DESTDIR}\${game}/gfx/zeroes.TTF\" SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${game}/gfx/zeroes.TTF -> \${font}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
    file(CREATE_LINK ../${QUILLIMO_INSTALL_DIR}/quillimo \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/quillimo\" SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/quillimo\")")

# The sanitizer and fuzz builds only test the game; they leave out the desktop parts, whose
# screenshots would run the sanitized game at every build.
if(QUILLIMO_SANITIZE OR QUILLIMO_FUZZ)
  return()
endif()

# The manual page and the changelog, compressed without a time stamp so every build gives the
# same bytes.
set(QUILLIMO_PACKAGING_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
set(man_gz ${QUILLIMO_PACKAGING_BUILD_DIR}/quillimo.6.gz)
set(changelog_gz ${QUILLIMO_PACKAGING_BUILD_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${man_gz} ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLIMO_PACKAGING_BUILD_DIR}
    COMMAND sh -c "gzip -9n -c ${packaging_dir}/quillimo.6 > ${man_gz}"
    COMMAND sh -c "gzip -9n -c ${packaging_dir}/changelog > ${changelog_gz}"
    DEPENDS ${packaging_dir}/quillimo.6 ${packaging_dir}/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)

# The software centre's screenshots, taken from the staged game in its test mode.
set(screenshot_dir ${QUILLIMO_PACKAGING_BUILD_DIR}/screenshots)
set(screenshots ${screenshot_dir}/main-menu.png ${screenshot_dir}/play-1.png ${screenshot_dir}/play-2.png)
add_custom_command(
    OUTPUT ${screenshots}
    COMMAND sh ${packaging_dir}/screenshots.sh ${QUILLIMO_STAGE_DIR} ${screenshot_dir}
    DEPENDS ${packaging_dir}/screenshots.sh ${CMAKE_SOURCE_DIR}/tests/program/front_end.sh $<TARGET_FILE:quillimo>
            ${QUILLIMO_STAGE_DIR}/maps/12.map ${QUILLIMO_STAGE_DIR}/maps/23.map
    COMMENT "Taking the screenshots from the game"
    VERBATIM)
add_custom_target(quillimo_package_files ALL DEPENDS ${man_gz} ${changelog_gz} ${screenshots})
add_dependencies(quillimo_package_files quillimo_stage)

install(FILES ${packaging_dir}/quillimo.desktop DESTINATION share/applications)
foreach(size ${QUILLIMO_ICON_SIZES})
  install(FILES ${QUILLIMO_ICON_DIR}/quillimo_${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quillimo.png)
endforeach()
install(FILES ${QUILLIMO_ICON_DIR}/quillimo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${packaging_dir}/org.example.quillimo.metainfo.xml DESTINATION share/metainfo)
install(FILES ${man_gz} DESTINATION share/man/man6)
install(FILES ${packaging_dir}/copyright ${changelog_gz} DESTINATION share/doc/quillimo)
install(FILES ${screenshots} DESTINATION share/doc/quillimo/screenshots)
install(FILES ${packaging_dir}/lintian-overrides DESTINATION share/lintian/overrides RENAME quillimo)

# The program is linked read-only after relocation, as Debian links its own.
target_link_options(quillimo PRIVATE -Wl,-z,relro -Wl,-z,now)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: steer walking creatures home with arrows")
# CPack puts the summary first and indents the rest as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillimo is a single-player puzzle game played with the mouse. Coloured
creatures leave their burrows and walk straight on across the board; the
player drops arrows from a bar at the foot of the screen to turn them, and
bridges to carry them over holes, until enough creatures of each colour have
reached the exits of their colour.

A hundred levels in ten worlds bring teleporters, traps, triggers, colour
changers and bonuses; a tutorial shows the rules. In English and Italian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillimo developers <developers@quillimo.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillimo.example.org)
# The shared libraries' packages, worked out by dpkg-shlibdeps, and the font the game links to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-comfortaa)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
