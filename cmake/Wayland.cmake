# The xdg-activation protocol's client code, generated from the system's wayland-protocols by wayland-scanner, for
# platform/wayland_activation.cpp. Without libwayland-client, the scanner or the protocol's XML (a portable build,
# another system) the file builds without it and asks for no token: TL_HAVE_WAYLAND_ACTIVATION says which.
#
# tl_wayland_activation(<target>): adds the generated code to <target> and links libwayland-client.
pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET GLOBAL wayland-client)
pkg_check_modules(WAYLAND_PROTOCOLS QUIET wayland-protocols)
pkg_get_variable(TL_WAYLAND_SCANNER_PATH wayland-scanner wayland_scanner)
find_program(TL_WAYLAND_SCANNER NAMES wayland-scanner HINTS ${TL_WAYLAND_SCANNER_PATH})
set(TL_XDG_ACTIVATION_XML "")
if(WAYLAND_PROTOCOLS_FOUND)
    pkg_get_variable(TL_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
    cmake_path(SET TL_WAYLAND_PROTOCOLS_DIR NORMALIZE "${TL_WAYLAND_PROTOCOLS_DIR}") # Debian's says //usr/share/...
    if(EXISTS ${TL_WAYLAND_PROTOCOLS_DIR}/staging/xdg-activation/xdg-activation-v1.xml)
        set(TL_XDG_ACTIVATION_XML ${TL_WAYLAND_PROTOCOLS_DIR}/staging/xdg-activation/xdg-activation-v1.xml)
    endif()
endif()

if(WAYLAND_CLIENT_FOUND AND TL_WAYLAND_SCANNER AND TL_XDG_ACTIVATION_XML)
    set(TL_HAVE_WAYLAND_ACTIVATION ON)
    message(STATUS "Wayland activation tokens: ${TL_XDG_ACTIVATION_XML}")
else()
    set(TL_HAVE_WAYLAND_ACTIVATION OFF)
    message(STATUS "Wayland activation tokens: off (libwayland-dev, libwayland-bin and wayland-protocols are needed)")
endif()

function(tl_wayland_activation target)
    if(NOT TL_HAVE_WAYLAND_ACTIVATION)
        return()
    endif()
    set(out ${CMAKE_BINARY_DIR}/generated/wayland)
    file(MAKE_DIRECTORY ${out})
    add_custom_command(OUTPUT ${out}/xdg-activation-v1-client-protocol.h
        COMMAND ${TL_WAYLAND_SCANNER} client-header ${TL_XDG_ACTIVATION_XML} ${out}/xdg-activation-v1-client-protocol.h
        DEPENDS ${TL_XDG_ACTIVATION_XML} VERBATIM)
    add_custom_command(OUTPUT ${out}/xdg-activation-v1-protocol.c
        COMMAND ${TL_WAYLAND_SCANNER} private-code ${TL_XDG_ACTIVATION_XML} ${out}/xdg-activation-v1-protocol.c
        DEPENDS ${TL_XDG_ACTIVATION_XML} VERBATIM)
    target_sources(${target} PRIVATE ${out}/xdg-activation-v1-client-protocol.h ${out}/xdg-activation-v1-protocol.c)
    target_include_directories(${target} PRIVATE ${out})
    target_compile_definitions(${target} PRIVATE TL_HAVE_WAYLAND_ACTIVATION)
    target_link_libraries(${target} PRIVATE PkgConfig::WAYLAND_CLIENT)
endfunction()
