/*
 * Fetches a gzip-coded body twice over, once through the module's client and once with libcurl and
 * libdeflate, and measures the second fetch. Both paths stop with ok still false when a step or
 * the warm-up fails, and take the resident size just before the clock starts. The raw path sends
 * both fetches through RawText on one easy handle, so the measured one can reuse the open
 * connection.
 */
#include "FetchSides.h"

#include <curl/curl.h>
#include <libdeflate.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "ResidentMemory.h"
#include "Utf8Reference.h"
#include "restclient/IRestClient.h"
#include "restclient/RestClientModule.h"

namespace RESTClient::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Widens char by char without decoding, so it is right only for ASCII text such as these URLs.
std::u16string Wide(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// libcurl treats a return value other than the bytes offered as a write error and aborts the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* body) noexcept {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The raw side's whole work for one URL: the units of its text, 0 on failure.
size_t RawText(CURL* handle, libdeflate_decompressor* decompressor, const char* url) {
  std::string coded;
  curl_easy_setopt(handle, CURLOPT_URL, url);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &coded);
  // Eighteen bytes are the least a gzip member can have, a 10-byte header and an 8-byte trailer;
  // the check also keeps the trailer read below in bounds.
  if (curl_easy_perform(handle) != CURLE_OK || coded.size() < 18) return 0;
  // The gzip trailer's ISIZE: the decoded size (modulo 4 GiB).
  const auto* tail = reinterpret_cast<const uint8_t*>(coded.data() + coded.size() - 4);
  // Little-endian: 64 MiB ends in 00 00 00 04, and 4 << 24 gives 67108864. The cast keeps a top
  // byte of 128 or more from overflowing int.
  const size_t size = tail[0] | tail[1] << 8 | tail[2] << 16 | size_t{tail[3]} << 24;
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  size_t decoded = 0;
  if (libdeflate_gzip_decompress(decompressor, coded.data(), coded.size(), bytes.get(), size,
                                 &decoded) != LIBDEFLATE_SUCCESS) {
    return 0;
  }
  // Frees the coded bytes before the text is allocated, so that they don't add to the peak.
  coded = std::string();
  const std::unique_ptr<char16_t[]> text(new char16_t[decoded + 1]);
  const size_t units = DecodeUtf8Sse2(bytes.get(), decoded, text.get());
  text[units] = 0;
  return units;
}

}  // namespace

FetchFigures FetchThroughModule(const char* url, const char* warmUpUrl) {
  FetchFigures figures;
  IRestClient* client = CreateRestClient();
  if (client == nullptr) return figures;
  const char16_t* text = nullptr;
  if (client->SendRequestWithoutBody(u"GET", Wide(warmUpUrl).c_str(), &text) != 1) {
    client->Destroy();
    return figures;
  }
  const std::u16string target = Wide(url);
  figures.startResidentBytes = ResidentBytes();
  const Clock::time_point start = Clock::now();
  const int32_t status = client->SendRequestWithoutBody(u"GET", target.c_str(), &text);
  figures.seconds = SecondsSince(start);
  figures.ok = status == 1 && text != nullptr;
  // Counted after the clock has stopped, but before Destroy, as the text came from this client.
  if (figures.ok) figures.units = std::char_traits<char16_t>::length(text);
  client->Destroy();
  return figures;
}

FetchFigures FetchRaw(const char* url, const char* warmUpUrl) {
  FetchFigures figures;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return figures;
  CURL* handle = curl_easy_init();
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  if (handle != nullptr && decompressor != nullptr) {
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
    if (RawText(handle, decompressor, warmUpUrl) > 0) {
      figures.startResidentBytes = ResidentBytes();
      const Clock::time_point start = Clock::now();
      figures.units = RawText(handle, decompressor, url);
      figures.seconds = SecondsSince(start);
      figures.ok = figures.units > 0;
    }
  }
  if (decompressor != nullptr) libdeflate_free_decompressor(decompressor);
  if (handle != nullptr) curl_easy_cleanup(handle);
  curl_global_cleanup();
  return figures;
}

}  // namespace RESTClient::bench
