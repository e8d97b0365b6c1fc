# Installing and packaging. The program folder (the executable with Skins/, wave/ and alarm.wav beside it) goes to
# <prefix>/lib/tempolite; <prefix>/bin/tempolite is a link to it, and the program finds its files through the link.
# The desktop entry, icons and AppStream data go where desktops look for them.
set(TL_PROGRAM_DIR lib/tempolite)
set(TL_APP_ID org.tempolite.Tempolite)

install(TARGETS tempolite RUNTIME DESTINATION ${TL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Skins ${CMAKE_SOURCE_DIR}/data/wave DESTINATION ${TL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/alarm.wav DESTINATION ${TL_PROGRAM_DIR})
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Installing: \${bin}/tempolite -> ../${TL_PROGRAM_DIR}/tempolite\")
    file(CREATE_LINK ../${TL_PROGRAM_DIR}/tempolite \"\${bin}/tempolite\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/tempolite\")
")

set(desktop ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${desktop}/${TL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${desktop}/${TL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${desktop}/icons/${size}x${size}/${TL_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the changelog and the manual page compressed, without time stamps.
set(TL_GZIPPED ${CMAKE_BINARY_DIR}/gz/changelog.gz ${CMAKE_BINARY_DIR}/gz/tempolite.1.gz)
add_custom_command(OUTPUT ${TL_GZIPPED}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${desktop}/changelog ${desktop}/tempolite.1 ${CMAKE_BINARY_DIR}/gz/
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/gz/changelog ${CMAKE_BINARY_DIR}/gz/tempolite.1
    DEPENDS ${desktop}/changelog ${desktop}/tempolite.1
    COMMENT "Compressing the changelog and the manual page")
add_custom_target(tl_gzipped ALL DEPENDS ${TL_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/gz/changelog.gz ${desktop}/copyright DESTINATION share/doc/tempolite)
install(FILES ${CMAKE_BINARY_DIR}/gz/tempolite.1.gz DESTINATION share/man/man1)

# `make package` (or the build's own package target): a .deb for Debian 12.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tempolite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LCD desktop clock with skins, an alarm and an hourly chime")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tempolite is a small frameless picture of an LCD clock that can be dragged
anywhere on the screen. It shows the time in 12 or 24 hours with the date,
keeps one alarm with a snooze, plays an hourly chime and speaks the time.
Every picture of the face comes from a skin, a folder of GIF files.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tempolite developers <hello@tempolite.invalid>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tempolite.invalid")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The linked libraries come from dpkg-shlibdeps (libqt6gui6 holds the X11 plug-in). SDL2 and libsndfile are opened
# only when the first sound plays, and the Wayland plug-in only at start, so no linker records them: named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, libsdl2-2.0-0, libsndfile1")
set(CPACK_STRIP_FILES ON)
include(CPack)
