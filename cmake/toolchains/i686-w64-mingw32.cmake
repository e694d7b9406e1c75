# 32-bit Windows (PE32, i686) with Debian's mingw-w64 g++ of the posix thread
# model: the win32 model of the default compiler has no std::thread or
# std::mutex. Everything is linked -static, so that each DLL and EXE carries
# libstdc++, libgcc and winpthread inside and imports only system DLLs (and
# tqshr190.dll). Programs run under Wine (scripts/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(RESTCLIENT_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${RESTCLIENT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RESTCLIENT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RESTCLIENT_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${RESTCLIENT_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${RESTCLIENT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib linked in (libz.a), not imported from zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# CTest and gtest_discover_tests run the test programs under Wine.
get_filename_component(RESTCLIENT_TOOLCHAIN_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${RESTCLIENT_TOOLCHAIN_ROOT}/scripts/wine-run")
