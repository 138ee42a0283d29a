# Installs Rollwisp in the layout of Debian's games, and packs it as a .deb with CPack:
#
#   <prefix>/games/rollwisp                      the command: changes to the data folder, starts
#   <prefix>/lib/games/rollwisp/rollwisp         the program, which reads Content/ below its
#   <prefix>/share/games/rollwisp/Content/       working directory
#   <prefix>/share/applications/rollwisp.desktop, share/icons/hicolor/*/apps/rollwisp.png,
#   share/metainfo/org.example.rollwisp.metainfo.xml, share/man/man6/rollwisp.6.gz,
#   share/doc/rollwisp/{copyright,changelog.gz}
#
# The desktop entry and the manual page name absolute paths, so they are written at install time,
# for the prefix of that install (`cmake --install build --prefix DIR`, or /usr in the package).

set(ROLLWISP_INSTALL_LAUNCHER_DIR games CACHE STRING
    "Folder of the rollwisp command, relative to the install prefix")
set(ROLLWISP_INSTALL_PROGRAM_DIR lib/games/rollwisp CACHE STRING
    "Folder of the program, relative to the install prefix")
set(ROLLWISP_INSTALL_DATA_DIR share/games/rollwisp CACHE STRING
    "Folder of the program's Content/, relative to the install prefix")
set(ROLLWISP_PACKAGE_MAINTAINER "Rollwisp developers <rollwisp@example.org>" CACHE STRING
    "Maintainer of the .deb")
foreach(dir LAUNCHER PROGRAM DATA)
  if(IS_ABSOLUTE "${ROLLWISP_INSTALL_${dir}_DIR}")
    message(FATAL_ERROR "ROLLWISP_INSTALL_${dir}_DIR must be relative to the install prefix")
  endif()
endforeach()

# The Debian changelog's newest entry names the version the package is made with.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^rollwisp \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${newest}', not version ${PROJECT_VERSION}")
endif()

# The launcher finds the program and the data from its own folder, so it needs no prefix.
file(RELATIVE_PATH ROLLWISP_PROGRAM_FROM_LAUNCHER /${ROLLWISP_INSTALL_LAUNCHER_DIR}
     /${ROLLWISP_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH ROLLWISP_DATA_FROM_LAUNCHER /${ROLLWISP_INSTALL_LAUNCHER_DIR}
     /${ROLLWISP_INSTALL_DATA_DIR})
set(staged ${PROJECT_BINARY_DIR}/packaging)
configure_file(packaging/rollwisp.sh.in ${staged}/rollwisp @ONLY)
configure_file(packaging/org.example.rollwisp.metainfo.xml.in
               ${staged}/org.example.rollwisp.metainfo.xml @ONLY)

install(TARGETS rollwisp RUNTIME DESTINATION ${ROLLWISP_INSTALL_PROGRAM_DIR})
install(PROGRAMS ${staged}/rollwisp DESTINATION ${ROLLWISP_INSTALL_LAUNCHER_DIR})
install(DIRECTORY Content DESTINATION ${ROLLWISP_INSTALL_DATA_DIR})
install(DIRECTORY packaging/icons/ DESTINATION share/icons/hicolor)
install(FILES ${staged}/org.example.rollwisp.metainfo.xml DESTINATION share/metainfo)
install(FILES LICENSE DESTINATION share/doc/rollwisp RENAME copyright)

# At install time, for its prefix: the desktop entry and the manual page, then compressed.
configure_file(cmake/install_prefixed_files.cmake.in ${staged}/install_prefixed_files.cmake @ONLY)
install(SCRIPT ${staged}/install_prefixed_files.cmake)
install(FILES ${staged}/install/rollwisp.desktop DESTINATION share/applications)
install(FILES ${staged}/install/rollwisp.6.gz DESTINATION share/man/man6)
install(FILES ${staged}/install/changelog.gz DESTINATION share/doc/rollwisp)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rollwisp)
set(CPACK_PACKAGE_VENDOR "The Rollwisp developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "roll a textured ball over a floor with a chase camera")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A textured ball rolls over a large textured floor under keyboard control.\n"
       "A chase camera follows it, either rigidly at a fixed distance behind it or\n"
       "through a damped spring that lets the eye lag behind and catch up. Keys\n"
       "switch the spring, its stiffness, the textures, the help text, a graph of\n"
       "the camera's lag and full screen.\n"
       "It needs OpenGL 3.3 in the core profile, which Mesa provides.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROLLWISP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The linked libraries come from dpkg-shlibdeps. What is only found at run time is named here:
# the font (fontconfig's "Arial" is Liberation Sans), libGL and libEGL, which SDL opens for its
# context on X and on Wayland, and Mesa's GLX and EGL libraries and its driver, which they load;
# and a libdecor plugin, without which a window on GNOME's Wayland has no title bar.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, libgl1, libglx-mesa0, libegl1, libegl-mesa0, libgl1-mesa-dri, libdecor-0-plugin-1-cairo | libdecor-0-plugin-1")
include(CPack)
