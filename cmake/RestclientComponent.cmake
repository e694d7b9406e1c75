# restclient_component(NAME SOURCES source... [LIBS library...] EXPORTS symbol...)
#
# A component the module loads at run time: a shared library that exports
# its entry points and nothing else, not even symbols of the static parts it
# links, and a test (exports.NAME) that holds it to exactly that list.
function(restclient_component name)
  cmake_parse_arguments(PARSE_ARGV 1 COMPONENT "" "" "SOURCES;LIBS;EXPORTS")
  if(NOT COMPONENT_SOURCES OR NOT COMPONENT_EXPORTS)
    message(FATAL_ERROR "restclient_component(${name}): SOURCES and EXPORTS are required")
  endif()
  add_library(${name} SHARED ${COMPONENT_SOURCES})
  target_link_libraries(${name} PRIVATE ${COMPONENT_LIBS} restclient_warnings)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  if(RESTCLIENT_BUILD_TESTS)
    add_test(NAME exports.${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/check_exports.sh $<TARGET_FILE:${name}>
              ${COMPONENT_EXPORTS})
  endif()
endfunction()
