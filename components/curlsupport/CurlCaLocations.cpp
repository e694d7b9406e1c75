/*
 * Reads two certificate locations from the environment and sets the non-empty ones on a curl
 * handle, stopping at the first option refused.
 */
#include "curlsupport/CurlCaLocations.h"

#include <cstdlib>

namespace RESTClient::curlsupport {

namespace {

// A std::string cannot be built from the null that getenv returns for an unset variable, so unset
// reads as empty.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

CaLocations ReadCaLocations() {
  return CaLocations{Variable(kCaFileVariable), Variable(kCaDirectoryVariable)};
}

CURLcode ApplyCaLocations(CURL* handle, const CaLocations& locations) noexcept {
  if (!locations.file.empty()) {
    const CURLcode rc = curl_easy_setopt(handle, CURLOPT_CAINFO, locations.file.c_str());
    if (rc != CURLE_OK) return rc;
  }
  if (!locations.directory.empty()) {
    return curl_easy_setopt(handle, CURLOPT_CAPATH, locations.directory.c_str());
  }
  return CURLE_OK;
}

}  // namespace RESTClient::curlsupport
