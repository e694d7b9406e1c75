# `cpack -G DEB` in a Linux build: a Debian package of what the install
# puts under the prefix (cmake/Install.cmake), under /usr. Its dependencies
# on Debian's runtime packages (libcurl4, libdeflate0, zlib1g, libstdc++6,
# libc6 ...) come from dpkg-shlibdeps over every program and library in it
# (dpkg-dev). The Windows build makes no package.
set(RESTCLIENT_PACKAGE_MAINTAINER "restclient developers <restclient@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME restclient)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "REST client module with its components, the restclient command and a sample REST API")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A REST client module that a host application loads at run time, with its\n\
HTTP transport (libcurl), gzip, OAuth 2.0 and JSON table components, the\n\
SDK headers for host developers, the restclient command that sends one\n\
request through the module, and restclient-sample-server, a sample REST API\n\
on the loopback address to try it on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RESTCLIENT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's binaries without their debug information.
set(CPACK_STRIP_FILES ON)
include(CPack)
