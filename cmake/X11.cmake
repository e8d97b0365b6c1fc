# libxcb for platform/startup_notice.cpp, which ends an X11 launcher's startup notice on the application's own X11
# connection. Without it (a portable build, another system) the notice is left to time out: TL_HAVE_XCB says which.
#
# tl_x11_startup_notice(<target>): links libxcb into <target> when it is there.
pkg_check_modules(XCB QUIET IMPORTED_TARGET GLOBAL xcb)

function(tl_x11_startup_notice target)
    if(XCB_FOUND)
        target_compile_definitions(${target} PRIVATE TL_HAVE_XCB)
        target_link_libraries(${target} PRIVATE PkgConfig::XCB)
    endif()
endfunction()
