# restclient_component(NAME SOURCES source... [LIBS library...] EXPORTS symbol...)
#
# A component the module loads at run time: a shared library that exports
# its entry points and nothing else, not even symbols of the static parts it
# links, and a test (exports.NAME) that holds it to exactly that list. On
# Windows only what carries dllexport is exported anyway (the DLL is linked
# -static, so it imports system DLLs only).
function(restclient_component name)
  cmake_parse_arguments(PARSE_ARGV 1 COMPONENT "" "" "SOURCES;LIBS;EXPORTS")
  if(NOT COMPONENT_SOURCES OR NOT COMPONENT_EXPORTS)
    message(FATAL_ERROR "restclient_component(${name}): SOURCES and EXPORTS are required")
  endif()
  add_library(${name} SHARED ${COMPONENT_SOURCES})
  target_link_libraries(${name} PRIVATE ${COMPONENT_LIBS} restclient_warnings)
  restclient_static_cxx_runtime(${name})
  if(NOT WIN32)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
  if(RESTCLIENT_BUILD_TESTS)
    restclient_exports_test(${name} ${COMPONENT_EXPORTS})
  endif()
endfunction()

# restclient_exports_test(TARGET symbol...)
#
# The test exports.TARGET: the library exports exactly these names of its own
# (nm on an ELF library, the export table of a PE DLL).
function(restclient_exports_test target)
  add_test(NAME exports.${target}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/check_exports.sh $<TARGET_FILE:${target}> ${ARGN})
  if(WIN32)
    set_tests_properties(exports.${target} PROPERTIES ENVIRONMENT "OBJDUMP=${CMAKE_OBJDUMP}")
  endif()
endfunction()
