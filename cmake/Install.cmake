# What `cmake --install` puts under the prefix: the restclient command and
# the sample REST API, the module with its shared runtime, its platform
# layer and its four components, the SDK's headers and the host guide.
# Nothing of the tests, benchmarks or fuzz targets, and no static library.
#
# Linux: bin/ and lib/ side by side. The command loads the module from
# ../lib beside its own folder (host/command/LibraryFiles.h) and the module
# loads its components from its own folder; the programs find their
# libraries through the run-time path $ORIGIN/../lib and the libraries each
# other through $ORIGIN, so the tree works wherever it is copied or moved.
# The sample server's settings go to share/restclient/, where it looks from
# its own folder. Windows: every EXE and DLL in bin/, with the settings
# beside them, as the programs look for all of them in their own folder.
set(restclient_installed_programs restclient restclient-sample-server)
set(restclient_installed_libraries restclientdll tqshr190 tqhttpclient190 tqcompression190
    tqgridlet190 tqoauth190)
if(NOT WIN32)
  # A part of the module and of each component on Windows (a static library there).
  list(APPEND restclient_installed_libraries rcplatform)
endif()

if(NOT WIN32)
  # Linked with these run-time paths in the build already, whose bin/ and
  # lib/ lie as the install's do: the install copies the files as they are.
  # (Rewritten at install time, a path would need room reserved in the
  # build, which CMake makes with an empty entry: the current folder.)
  set_target_properties(${restclient_installed_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
  set_target_properties(${restclient_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(${restclient_installed_programs} ${restclient_installed_libraries}
                        PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endif()

# `cmake --build --preset default --target shipped` builds what the install
# holds and nothing else (no tests, benchmarks or fuzz targets): what the
# demo needs.
add_custom_target(shipped)
add_dependencies(shipped ${restclient_installed_programs} ${restclient_installed_libraries})

install(TARGETS ${restclient_installed_programs} RUNTIME DESTINATION bin)
if(WIN32)
  # The DLLs; their import libraries stay in the build.
  install(TARGETS ${restclient_installed_libraries}
    RUNTIME DESTINATION bin
    ARCHIVE DESTINATION lib COMPONENT import_libraries EXCLUDE_FROM_ALL)
  install(FILES sampleserver/sample-server.conf DESTINATION bin)
else()
  install(TARGETS ${restclient_installed_libraries} LIBRARY DESTINATION lib)
  install(FILES sampleserver/sample-server.conf DESTINATION share/restclient)
endif()

install(DIRECTORY include/restclient DESTINATION include)
install(FILES README.md docs/sdk-guide.md docs/interfaces.md DESTINATION share/doc/restclient)
install(FILES docs/example/sdk_example.cpp DESTINATION share/doc/restclient/example)
