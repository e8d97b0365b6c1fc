# Read by cpack when it builds the package (CPACK_PROJECT_CONFIG_FILE). The DEB generator stamps every file in the
# package with SOURCE_DATE_EPOCH when it is set: the time of the last commit, so that two builds of one commit give
# the same package. Without git (a source tarball) the changelog's date stands in; a SOURCE_DATE_EPOCH already in
# the environment (a distribution's build) wins.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_TL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_TL_SOURCE_DIR}/desktop/changelog.in" -S Timestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
endif()
