# nlohmann JSON, a header-only library of the Linux system, used as it is by
# the Windows build (the gridlet tests and the sample server). Its own CMake
# files would put all of /usr/include (glibc's headers) on the mingw-w64
# include path, so the build links just its headers into a folder of its own
# and gives the target that find_package(nlohmann_json) makes.
set(windows_header_dir ${CMAKE_BINARY_DIR}/windows-headers)
file(MAKE_DIRECTORY ${windows_header_dir})
if(NOT EXISTS /usr/include/nlohmann)
  message(FATAL_ERROR "/usr/include/nlohmann is missing: run scripts/bootstrap")
endif()
file(CREATE_LINK /usr/include/nlohmann ${windows_header_dir}/nlohmann SYMBOLIC)

set(windows_package_dir ${CMAKE_BINARY_DIR}/windows-packages)
file(WRITE ${windows_package_dir}/nlohmann_jsonConfig.cmake [=[
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../windows-headers")
endif()
set(nlohmann_json_VERSION 3.11.2)
]=])
file(WRITE ${windows_package_dir}/nlohmann_jsonConfigVersion.cmake [=[
set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
]=])
set(nlohmann_json_DIR ${windows_package_dir} CACHE PATH "" FORCE)
