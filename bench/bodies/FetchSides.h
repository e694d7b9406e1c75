// The two sides of the JSON body fetch, each run in a child process: a
// small fetch first (libraries loaded, the connection open), then the
// measured fetch of `url` to UTF-16 text.
#pragma once

#include <cstddef>

namespace RESTClient::bench {

struct FetchFigures {
  bool ok = false;
  double seconds = 0;             // the measured fetch, request to text
  size_t units = 0;               // of its text
  size_t startResidentBytes = 0;  // before it
};

// The module's SendRequestWithoutBody.
FetchFigures FetchThroughModule(const char* url, const char* warmUpUrl);
// libcurl with one easy handle, libdeflate, DecodeUtf8Sse2.
FetchFigures FetchRaw(const char* url, const char* warmUpUrl);

}  // namespace RESTClient::bench
