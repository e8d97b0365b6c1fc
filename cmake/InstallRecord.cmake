# Run by `cmake --install` before it installs anything (see Packaging.cmake). Notes in TL_RECORD the DESTDIR (first
# line, "DESTDIR=", often empty: the manifest's paths leave it out) and every folder on the way to each of our
# destinations (TL_DESTINATIONS, relative to the prefix) that does not exist yet: those are the folders this install
# makes, and Uninstall.cmake may remove them once they are empty. A folder noted by the last install stays noted while
# a file of that install (TL_MANIFEST) is still in it, so installing twice does not make our folders look like someone
# else's; a folder removed and made again by someone else since is not ours.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" root "${root}") # no double slash below for a prefix given as /usr/local/
set(created "")
if(EXISTS "${TL_RECORD}" AND EXISTS "${TL_MANIFEST}")
    file(STRINGS "${TL_RECORD}" earlier)
    list(POP_FRONT earlier destdir)
    string(REGEX REPLACE "^DESTDIR=" "" destdir "${destdir}")
    file(STRINGS "${TL_MANIFEST}" installed)
    foreach(dir IN LISTS earlier)
        foreach(listed IN LISTS installed)
            set(file "${destdir}${listed}")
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
    # Up to the first folder that exists: the prefix, or the DESTDIR, may be made by this install too.
    while(NOT EXISTS "${dir}" AND NOT dir STREQUAL "")
        list(APPEND created "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${TL_RECORD}" "DESTDIR=$ENV{DESTDIR}\n${text}\n")
