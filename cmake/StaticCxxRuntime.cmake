# restclient_static_cxx_runtime(TARGET...)
#
# Links the C++ runtime (libstdc++ and the unwinder of libgcc) into each
# target, as the Windows build links them into every DLL (-static): a run of
# the command then maps and binds neither libstdc++.so nor libgcc_s.so, most
# of what a one-request run adds to the start of libcurl's chain. Every
# library the loader maps is one more object that each symbol lookup of
# that chain walks past, and libgcc_s also probes the processor as it loads.
# The symbols stay hidden in libraries, so each exports what it did. Each
# binary unwinds its own exceptions with its own copy: no exception crosses
# from one of them into another (the interfaces, the factories and the
# platform layer are noexcept). Linux builds without sanitizers only (their
# runtimes interpose the C++ allocation functions, which a linked-in copy
# would bypass).
option(RESTCLIENT_STATIC_CXX_RUNTIME
       "Link libstdc++ into the command, the module and its libraries (Linux)" ON)

function(restclient_static_cxx_runtime)
  if(WIN32 OR NOT RESTCLIENT_STATIC_CXX_RUNTIME OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE LINKER:--exclude-libs,libstdc++.a)
    endif()
  endforeach()
endfunction()
