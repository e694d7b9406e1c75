// The reference the text benchmarks compare with: the C library's iconv,
// used directly on a whole buffer in memory.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RESTClient::bench {

// What a caller of iconv does to convert one buffer: open the converter,
// allocate an output buffer of `outputCapacity` bytes, convert everything
// with one iconv call, close and free. Returns the bytes produced, 0 when
// the converter cannot be opened or the call fails.
size_t ConvertWithIconv(const char* toCharset, const char* fromCharset, const uint8_t* input,
                        size_t inputLength, size_t outputCapacity);

// The same conversion into a vector, for checking the results of the code
// measured against the reference; empty on failure.
std::vector<uint8_t> IconvOutput(const char* toCharset, const char* fromCharset,
                                 const uint8_t* input, size_t inputLength);

// The iconv call alone: a converter opened once and an output buffer that is
// kept (and warm) from one call to the next.
class IconvCall {
 public:
  IconvCall(const char* toCharset, const char* fromCharset, size_t outputCapacity);
  ~IconvCall();
  IconvCall(const IconvCall&) = delete;
  IconvCall& operator=(const IconvCall&) = delete;

  // The bytes produced; 0 when the converter did not open or the call failed.
  size_t Convert(const uint8_t* input, size_t inputLength);

 private:
  iconv_t handle_;
  std::vector<char> output_;
};

}  // namespace RESTClient::bench
