// The certificates that verify TLS peers where the environment names them,
// as OpenSSL's own programs read them: SSL_CERT_FILE, a file of PEM
// certificates, and SSL_CERT_DIR, a folder of hashed certificates. libcurl
// would otherwise trust only its compiled-in bundle, whatever they say.
#pragma once

#include <curl/curl.h>

#include <string>

namespace RESTClient::curlsupport {

inline constexpr char kCaFileVariable[] = "SSL_CERT_FILE";
inline constexpr char kCaDirectoryVariable[] = "SSL_CERT_DIR";

struct CaLocations {
  std::string file;       // empty: libcurl's bundle
  std::string directory;  // empty: libcurl's folder, if it has one
};

// From the environment now; an empty variable counts as unset. May throw
// std::bad_alloc.
CaLocations ReadCaLocations();

// CURLOPT_CAINFO and CURLOPT_CAPATH for the locations that are set.
CURLcode ApplyCaLocations(CURL* handle, const CaLocations& locations) noexcept;

}  // namespace RESTClient::curlsupport
