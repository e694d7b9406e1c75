# The door of the SDK (cmake -P): the host side compiles against include/,
# its own folders and the project's neutral header-only libraries (common/),
# never against runtime/ or components/.
#
#   SOURCE_DIR  the project's sources
#   LISTS_DIR   TARGET.include files: a target's include directories as the
#               build gives them (transitive), one list each
#   HOST_SIDE   targets that may see include/, host/, docs/example, common/
#   PUBLIC_TESTS  targets that may also see tests/
#   PROBED      targets whose include path compiles the probes of PROBE_DIR:
#               every SDK header compiles, every internal header is not found
#   CXX         the C++ compiler
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail message)
  message("FAIL: ${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

macro(read_include_dirs target out)
  file(READ "${LISTS_DIR}/${target}.include" ${out})
  string(STRIP "${${out}}" ${out})
endmacro()

# 1. The include directories of each target lie in its allowed folders or
#    outside the project (the system's and the packages' headers).
macro(check_dirs target allowed)
  read_include_dirs(${target} dirs)
  foreach(dir IN LISTS dirs)
    cmake_path(IS_PREFIX SOURCE_DIR "${dir}" NORMALIZE in_project)
    set(ok TRUE)
    if(in_project)
      set(ok FALSE)
      foreach(folder IN ITEMS ${allowed})
        cmake_path(IS_PREFIX folder "${dir}" NORMALIZE inside)
        if(inside)
          set(ok TRUE)
        endif()
      endforeach()
    endif()
    if(NOT ok)
      fail("${target} sees ${dir}")
    endif()
  endforeach()
endmacro()

set(host_folders ${SOURCE_DIR}/include ${SOURCE_DIR}/host ${SOURCE_DIR}/docs/example
    ${SOURCE_DIR}/common)
foreach(target IN LISTS HOST_SIDE)
  check_dirs(${target} "${host_folders}")
endforeach()
foreach(target IN LISTS PUBLIC_TESTS)
  check_dirs(${target} "${host_folders};${SOURCE_DIR}/tests")
endforeach()

# 2. No host-side source reaches past its include path with a relative one.
file(GLOB_RECURSE host_sources ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/host/*.cpp
     ${SOURCE_DIR}/docs/example/*.h ${SOURCE_DIR}/docs/example/*.cpp)
foreach(source IN LISTS host_sources)
  file(STRINGS ${source} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  if(escapes)
    fail("${source}: ${escapes}")
  endif()
endforeach()

# 3. With a probed target's include path, the SDK compiles and an internal
#    header is not found.
file(GLOB internal_probes ${PROBE_DIR}/*.cpp)
list(REMOVE_ITEM internal_probes ${PROBE_DIR}/sdk_headers.cpp)
foreach(target IN LISTS PROBED)
  read_include_dirs(${target} dirs)
  set(flags -std=c++20 -fsyntax-only)
  foreach(dir IN LISTS dirs)
    list(APPEND flags "-I${dir}")
  endforeach()
  execute_process(COMMAND ${CXX} ${flags} ${PROBE_DIR}/sdk_headers.cpp
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    fail("the SDK headers do not compile with the include path of ${target}:\n${errors}")
  endif()
  foreach(probe IN LISTS internal_probes)
    file(STRINGS ${probe} include REGEX "^#include")
    string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" header "${include}")
    execute_process(COMMAND ${CXX} ${flags} ${probe}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(result EQUAL 0)
      fail("${target} compiles #include \"${header}\"")
    elseif(NOT errors MATCHES "${header}: No such file|'${header}' file not found")
      fail("#include \"${header}\" fails with ${target}, but not for want of the file:\n${errors}")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failure(s): the host side sees more than the SDK")
endif()
list(LENGTH HOST_SIDE host_count)
list(LENGTH PUBLIC_TESTS test_count)
list(JOIN PROBED ", " probed)
message("the SDK is the door: ${host_count} host-side targets and ${test_count} public tests "
        "see no internal folder; with the include path of ${probed} the SDK compiles and no "
        "internal header is found")
