#include "CurlOrigin.h"

#include <curl/curl.h>

#include <new>
#include <string_view>

#include "text/AsciiCase.h"

namespace RESTClient::transport {

namespace {

constexpr std::string_view kInvalid = "invalid";

// Whether the host that libcurl finds in `url` could end in "invalid": only
// when the URL spells the word (in any ASCII case) or holds a percent sign,
// since libcurl decodes percent-encoded host names ("%69nvalid"). Every
// other URL is answered without asking libcurl to parse it.
bool MayNameInvalidDomain(std::string_view url) noexcept {
  if (url.find('%') != std::string_view::npos) return true;
  // Setting bit 0x20 lower-cases a letter and maps no other byte to one.
  const size_t last = url.size() < kInvalid.size() ? 0 : url.size() - kInvalid.size() + 1;
  for (size_t i = 0; i < last; ++i) {
    if ((url[i] | 0x20) != kInvalid[0]) continue;
    size_t k = 1;
    while (k < kInvalid.size() && (url[i + k] | 0x20) == kInvalid[k]) ++k;
    if (k == kInvalid.size()) return true;
  }
  return false;
}

}  // namespace

bool ResolveLocation(const std::string& base, std::string_view location, std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) throw std::bad_alloc();
  const std::string reference(location);
  char* text = nullptr;
  const bool ok = curl_url_set(parsed, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
                  curl_url_set(parsed, CURLUPART_URL, reference.c_str(),
                               CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK &&
                  curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr;
  curl_url_cleanup(parsed);
  if (ok) {
    try {
      url = text;
    } catch (...) {
      curl_free(text);
      throw;
    }
  }
  curl_free(text);
  return ok;
}

bool ParseOrigin(const std::string& url, Origin& origin) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) throw std::bad_alloc();
  bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart which, unsigned int flags, std::string& out) {
    char* text = nullptr;
    if (ok && curl_url_get(parsed, which, &text, flags) == CURLUE_OK && text != nullptr) {
      out = text;
      for (char& c : out) c = text::LowerAscii(c);
    } else {
      ok = false;
    }
    curl_free(text);
  };
  part(CURLUPART_SCHEME, 0, origin.scheme);
  part(CURLUPART_HOST, 0, origin.host);
  part(CURLUPART_PORT, CURLU_DEFAULT_PORT, origin.port);
  curl_url_cleanup(parsed);
  return ok;
}

bool IsInvalidDomain(const std::string& url) {
  if (!MayNameInvalidDomain(url)) return false;
  Origin origin;
  return ParseOrigin(url, origin) && IsUnderInvalidDomain(origin.host);
}

}  // namespace RESTClient::transport
