# cmake -DMANIFEST=build/install_manifest.txt -P uninstall.cmake
# Removes every file of the manifest (under $DESTDIR when it is set) and the
# game's own directories once they are empty.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist (run the install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(dirs "")
foreach(file ${files})
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
  # The game's own directories (share/, libexec/ and doc/zorvik-vexo) and
  # those below them.
  get_filename_component(dir "${path}" DIRECTORY)
  while(dir MATCHES "/(share|libexec|doc)/zorvik-vexo(/.*)?$")
    list(APPEND dirs "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES dirs)
# A directory sorts after those below it: they go first.
list(SORT dirs ORDER DESCENDING)
foreach(dir ${dirs})
  file(GLOB left "${dir}/*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
