# The installed game (cmake --install) and its Debian package (cpack -G DEB): the program, its
# content, a launcher entry, icons drawn from the game's own art, an AppStream entry and a manual
# page made from --help, all in GNUInstallDirs' usual places. tools/check-install.sh checks it.

# The desktop and AppStream id: the launcher entry's, the icon's and the metainfo's file names.
set(LD_APP_ID org.lanedash.LaneDash)
set(LD_HOMEPAGE_URL "https://lanedash.org/" CACHE STRING
  "The game's web site (ending in /); the AppStream entry's screenshots are published under its screenshots/")
set(LD_PACKAGE_MAINTAINER "The Lane Dash developers <maintainers@lanedash.org>" CACHE STRING
  "The Debian package's maintainer")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(pkg ${CMAKE_BINARY_DIR}/packaging)
set(src ${CMAKE_SOURCE_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg}/icons ${pkg}/screenshots)

# The icons, drawn again whenever the runner or the menu's sky changes.
set(icon_sizes 48 64 128 256 512)
set(icon_files ${pkg}/icons/lanedash.svg ${pkg}/icons/lanedash-192.png
  ${pkg}/icons/lanedash-maskable-512.png)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${pkg}/icons/lanedash-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make-icons.py ${pkg}/icons
    --content ${CMAKE_SOURCE_DIR}/content
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icons.py ${CMAKE_SOURCE_DIR}/content/sprites/runner.json
    ${CMAKE_SOURCE_DIR}/content/scenes/MainMenu.json
  COMMENT "Drawing the icons" VERBATIM)

# The manual page, from the built program's --help.
set(manpage ${pkg}/lanedash.6.gz)
add_custom_command(OUTPUT ${manpage}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make-manpage.py $<TARGET_FILE:lanedash>
    ${src}/lanedash.6.in ${manpage} --version ${PROJECT_VERSION}
  DEPENDS lanedash ${CMAKE_SOURCE_DIR}/tools/make-manpage.py ${src}/lanedash.6.in
  COMMENT "Writing the manual page from --help" VERBATIM)

# The AppStream entry's screenshots, taken by the built game's script mode from the content (to
# publish at LD_HOMEPAGE_URL/screenshots/; the package does not carry them).
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(screenshots ${pkg}/screenshots/menu.png ${pkg}/screenshots/level1.png
  ${pkg}/screenshots/level3.png)
add_custom_command(OUTPUT ${screenshots}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:lanedash> --script ${src}/screenshots.txt --content ${CMAKE_SOURCE_DIR}/content
  WORKING_DIRECTORY ${pkg}/screenshots
  DEPENDS lanedash ${src}/screenshots.txt ${content_files}
  COMMENT "Taking the store screenshots in script mode" VERBATIM)
add_custom_target(ld_install_files ALL DEPENDS ${icon_files} ${manpage} ${screenshots})

configure_file(${src}/${LD_APP_ID}.metainfo.xml.in ${pkg}/${LD_APP_ID}.metainfo.xml
  @ONLY)

install(TARGETS lanedash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${LD_INSTALL_CONTENT_DIR})
install(FILES ${src}/${LD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${LD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${icon_sizes})
  install(FILES ${pkg}/icons/lanedash-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LD_APP_ID}.png)
endforeach()
install(FILES ${pkg}/icons/lanedash.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LD_APP_ID}.svg)
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: the install above under /usr. Its dependencies are Debian's runtime
# packages: the shared libraries the program links (found by dpkg-shlibdeps) and the font's.
if(LD_FONT_FILE MATCHES "/comfortaa/")
  set(font_package fonts-comfortaa)
elseif(LD_FONT_FILE MATCHES "/dejavu/")
  set(font_package fonts-dejavu-core)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanedash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: dash between three lanes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Your runner stands in the centre of three lanes; dash aside and back to slip through the\n\
rows of obstacles that scroll down faster and denser in stages. Four levels, records,\n\
unlocks, achievements, English and Spanish.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LD_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LD_HOMEPAGE_URL})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${font_package})
include(CPack)
