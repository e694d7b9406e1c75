# Header-only libraries of the Linux system that the Windows build uses as
# they are: nlohmann JSON and cpp-httplib. Their own CMake and pkg-config
# files would put all of /usr/include (glibc's headers) on the mingw-w64
# include path, so the build links just their headers into a folder of its
# own and gives the targets that find_package(nlohmann_json) and the sample
# server expect: nlohmann_json::nlohmann_json and restclient_httplib_headers.
set(windows_header_dir ${CMAKE_BINARY_DIR}/windows-headers)
file(MAKE_DIRECTORY ${windows_header_dir})
foreach(header nlohmann httplib.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${header} ${windows_header_dir}/${header} SYMBOLIC)
endforeach()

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

add_library(restclient_httplib_headers INTERFACE)
target_include_directories(restclient_httplib_headers SYSTEM INTERFACE ${windows_header_dir})
target_link_libraries(restclient_httplib_headers INTERFACE ws2_32)
