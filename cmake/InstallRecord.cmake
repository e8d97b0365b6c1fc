# Run by `cmake --install` before it installs anything (see Packaging.cmake). Notes in TL_RECORD every folder on the
# way to each of our destinations (TL_DESTINATIONS, relative to the prefix) that does not exist yet: those are the
# folders this install makes, and Uninstall.cmake may remove them once they are empty. A folder noted by the last
# install stays noted while a file of that install (TL_MANIFEST) is still in it, so installing twice does not make
# our folders look like someone else's; a folder removed and made again by someone else since is not ours.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(created "")
if(EXISTS "${TL_RECORD}" AND EXISTS "${TL_MANIFEST}")
    file(STRINGS "${TL_RECORD}" earlier)
    file(STRINGS "${TL_MANIFEST}" installed)
    foreach(dir IN LISTS earlier)
        foreach(file IN LISTS installed)
            string(FIND "${file}" "${dir}/" at)
            if(at EQUAL 0 AND (EXISTS "${file}" OR IS_SYMLINK "${file}"))
                list(APPEND created "${dir}")
                break()
            endif()
        endforeach()
    endforeach()
endif()
foreach(destination IN LISTS TL_DESTINATIONS)
    set(dir "${root}/${destination}")
    while(NOT EXISTS "${dir}" AND NOT dir STREQUAL root)
        list(APPEND created "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
if(NOT EXISTS "${root}")
    # A prefix that does not exist yet is ours too.
    list(APPEND created "${root}")
endif()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${TL_RECORD}" "${text}\n")
