# restclient_static_cxx_runtime(TARGET...)
#
# Links the C++ runtime (libstdc++) into each target, as the Windows build
# links it into every DLL (-static): a run of the command then maps and
# binds no libstdc++.so, most of what a one-request run adds to the start of
# libcurl's chain. Its symbols stay hidden in libraries, so each exports
# what it did. The unwinder stays the one shared libgcc_s. Linux builds
# without sanitizers only (their runtimes interpose the C++ allocation
# functions, which a linked-in copy would bypass).
option(RESTCLIENT_STATIC_CXX_RUNTIME
       "Link libstdc++ into the command, the module and its libraries (Linux)" ON)

function(restclient_static_cxx_runtime)
  if(WIN32 OR NOT RESTCLIENT_STATIC_CXX_RUNTIME OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -static-libstdc++)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE LINKER:--exclude-libs,libstdc++.a)
    endif()
  endforeach()
endfunction()
