# Installing and packaging. The program folder (the executable with Skins/, wave/ and alarm.wav beside it) goes to
# <prefix>/lib/tempolite; <prefix>/bin/tempolite is a link to it, and the program finds its files through the link.
# The desktop entry, icons and AppStream data go where desktops look for them.
set(TL_PROGRAM_DIR lib/tempolite)
set(TL_APP_ID org.tempolite.Tempolite)
set(TL_ICON_SIZES 16 22 24 32 48 64 128 256)

# Before any file: the folders this install is about to make are noted in the build folder, so that `cmake --build
# <build> --target uninstall` (make uninstall) removes them again once empty, and never a folder that was there.
set(TL_DESTINATIONS bin ${TL_PROGRAM_DIR} share/applications share/metainfo share/doc/tempolite share/man/man1)
foreach(size ${TL_ICON_SIZES})
    list(APPEND TL_DESTINATIONS share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(TL_DESTINATIONS \"${TL_DESTINATIONS}\")
    set(TL_RECORD \"${CMAKE_BINARY_DIR}/install_created_dirs.txt\")
    set(TL_MANIFEST \"${CMAKE_BINARY_DIR}/install_manifest.txt\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallRecord.cmake)

install(TARGETS tempolite RUNTIME DESTINATION ${TL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Skins ${CMAKE_SOURCE_DIR}/data/wave DESTINATION ${TL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/alarm.wav DESTINATION ${TL_PROGRAM_DIR})
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Installing: \${bin}/tempolite -> ../${TL_PROGRAM_DIR}/tempolite\")
    file(CREATE_LINK ../${TL_PROGRAM_DIR}/tempolite \"\${bin}/tempolite\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/bin/tempolite\") # without DESTDIR, as CMake lists
")

set(desktop ${CMAKE_SOURCE_DIR}/desktop)
# The AppStream data, the copyright file and the changelog carry our contact lines (TL_CONTACT_EMAIL, TL_HOMEPAGE in
# the top CMakeLists.txt): written into the build folder from their templates.
set(TL_CONFIGURED ${CMAKE_BINARY_DIR}/desktop)
foreach(file ${TL_APP_ID}.metainfo.xml copyright changelog)
    configure_file(${desktop}/${file}.in ${TL_CONFIGURED}/${file} @ONLY)
endforeach()
install(FILES ${desktop}/${TL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TL_CONFIGURED}/${TL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${TL_ICON_SIZES})
    install(FILES ${desktop}/icons/${size}x${size}/${TL_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the changelog and the manual page compressed, without time stamps.
set(TL_GZIPPED ${CMAKE_BINARY_DIR}/gz/changelog.gz ${CMAKE_BINARY_DIR}/gz/tempolite.1.gz)
add_custom_command(OUTPUT ${TL_GZIPPED}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${TL_CONFIGURED}/changelog ${desktop}/tempolite.1 ${CMAKE_BINARY_DIR}/gz/
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/gz/changelog ${CMAKE_BINARY_DIR}/gz/tempolite.1
    DEPENDS ${TL_CONFIGURED}/changelog ${desktop}/tempolite.1
    COMMENT "Compressing the changelog and the manual page")
add_custom_target(tl_gzipped ALL DEPENDS ${TL_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/gz/changelog.gz ${TL_CONFIGURED}/copyright DESTINATION share/doc/tempolite)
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tempolite developers <${TL_CONTACT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The linked libraries come from dpkg-shlibdeps (libqt6gui6 holds the X11 plug-in). SDL2 and libsndfile are opened
# only when the first sound plays, so no linker records them: named here. The Wayland plug-in is only recommended:
# it brings Qt's QML stack with it, an X11 desktop does not need it, and without it the clock says what is missing.
# xdg-open (xdg-utils) opens the web pages ("Get more skins"); everything else works without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsndfile1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_STRIP_FILES ON)
# Reproducible: cpack reads this file when it runs, and it sets SOURCE_DATE_EPOCH (the last commit's time) for the
# files' times in the package.
set(CPACK_TL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageEpoch.cmake)
include(CPack)

add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DTL_BUILD_DIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what cmake --install installed from this build folder")
