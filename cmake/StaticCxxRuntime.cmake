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
#
# A program also takes from the static libm the two functions of it that the
# C++ runtime's floating-point formatting calls (fegetround, fesetround):
# every library the program itself depends on is searched first by every
# symbol lookup of every library loaded later, libcurl's chain included, and
# libm.so would be one of them for those two functions alone. Where no
# static libm links, the program depends on libm.so as before.
option(RESTCLIENT_STATIC_CXX_RUNTIME
       "Link libstdc++ into the command, the module and its libraries (Linux)" ON)

include(CheckCXXSourceCompiles)

# The link options that take those two functions from the static libm: named
# as undefined first, they are pulled in where the static libm is searched,
# before anything else on the link line, and --as-needed then drops libm.so.
set(RESTCLIENT_STATIC_LIBM_OPTIONS
    "LINKER:--undefined=fegetround,--undefined=fesetround"
    "LINKER:--push-state,-Bstatic,-lm,--pop-state,--as-needed")

# Whether a program linked as restclient_static_cxx_runtime links one can be
# linked with those options.
function(restclient_check_static_libm result)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ -static-libgcc ${RESTCLIENT_STATIC_LIBM_OPTIONS})
  check_cxx_source_compiles([[
    #include <charconv>
    int main() {
      char text[32];
      return std::to_chars(text, text + sizeof text, 0.1).ec == std::errc{} ? 0 : 1;
    }]] ${result})
endfunction()

function(restclient_static_cxx_runtime)
  if(WIN32 OR NOT RESTCLIENT_STATIC_CXX_RUNTIME OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE LINKER:--exclude-libs,libstdc++.a)
    elseif(type STREQUAL "EXECUTABLE")
      restclient_check_static_libm(RESTCLIENT_STATIC_LIBM_LINKS)
      if(RESTCLIENT_STATIC_LIBM_LINKS)
        target_link_options(${target} PRIVATE ${RESTCLIENT_STATIC_LIBM_OPTIONS})
      endif()
    endif()
  endforeach()
endfunction()
