# What `cmake --install` puts where, and the Debian package CPack makes of it:
#   bin/puzzle, share/pocket-puzzles/ (the content root, found from bin/ with no flag),
#   share/applications/pocket-puzzles.desktop, share/icons/hicolor/{16..256}/apps and scalable/apps.
# The icons are made by tools/icons/make_icons.py and kept in assets/Icons/.
include(GNUInstallDirs)
if(NOT TARGET puzzle)
  return()
endif()
install(TARGETS puzzle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pocket-puzzles)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/packaging/pocket-puzzles.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/Icons/pocket-puzzles-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pocket-puzzles.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icons/pocket-puzzles.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocket-puzzles)
set(CPACK_PACKAGE_VERSION ${PocketPuzzles_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two small puzzle games: corner the thief, and draw each figure's way home")
set(CPACK_PACKAGE_CONTACT "Pocket Puzzles maintainers <maintainers@pocket-puzzles.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Debian's own packages of the libraries `puzzle` links and the fonts it draws every language with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libsqlite3-0, \
libfontconfig1, fonts-dejavu-core, fonts-wqy-microhei, fonts-tlwg-loma-ttf")
include(CPack)
