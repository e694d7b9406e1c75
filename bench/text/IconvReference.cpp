/*
 * Runs iconv over a whole buffer in three ways that share ConvertAll: with everything set up per
 * call, into a vector for comparison, and on a converter and buffer that are kept. Failure comes
 * back as 0 bytes or an empty vector, never as an iconv error code. Empty input gives the same
 * result.
 */
#include "IconvReference.h"

#include <cstdlib>

namespace RESTClient::bench {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One iconv call over all of the input; the bytes produced, 0 on failure.
size_t ConvertAll(iconv_t handle, const uint8_t* input, size_t inputLength, char* output,
                  size_t outputCapacity) {
  // iconv does not write its input; the cast only meets its signature.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
  size_t inLeft = inputLength;
  char* out = output;
  size_t outLeft = outputCapacity;
  // iconv reports invalid or cut-off input and a full output buffer alike as -1, so a partial
  // conversion counts as none.
  if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    return 0;
  }
  // iconv lowers outLeft by what it writes: a capacity of 48 with 18 left means 30 bytes.
  return outputCapacity - outLeft;
}

}  // namespace

size_t ConvertWithIconv(const char* toCharset, const char* fromCharset, const uint8_t* input,
                        size_t inputLength, size_t outputCapacity) {
  const iconv_t handle = iconv_open(toCharset, fromCharset);
  if (handle == kNoConverter) return 0;
  auto* output = static_cast<char*>(std::malloc(outputCapacity));
  size_t produced = 0;
  // Without a buffer the count stays 0, and free accepts the null pointer.
  if (output != nullptr) produced = ConvertAll(handle, input, inputLength, output, outputCapacity);
  std::free(output);
  iconv_close(handle);
  return produced;
}

std::vector<uint8_t> IconvOutput(const char* toCharset, const char* fromCharset,
                                 const uint8_t* input, size_t inputLength) {
  std::vector<uint8_t> output(4 * inputLength + 16);
  const iconv_t handle = iconv_open(toCharset, fromCharset);
  if (handle == kNoConverter) return {};
  const size_t produced =
      ConvertAll(handle, input, inputLength, reinterpret_cast<char*>(output.data()), output.size());
  iconv_close(handle);
  output.resize(produced);
  return output;
}

// Filling the buffer with zeros touches its pages here, before the first Convert.
IconvCall::IconvCall(const char* toCharset, const char* fromCharset, size_t outputCapacity)
    : handle_(iconv_open(toCharset, fromCharset)), output_(outputCapacity, 0) {}

IconvCall::~IconvCall() {
  if (handle_ != kNoConverter) iconv_close(handle_);
}

size_t IconvCall::Convert(const uint8_t* input, size_t inputLength) {
  if (handle_ == kNoConverter) return 0;
  // Null arguments put the converter back in its initial state, so nothing carries over from the
  // previous call.
  iconv(handle_, nullptr, nullptr, nullptr, nullptr);
  return ConvertAll(handle_, input, inputLength, output_.data(), output_.size());
}

}  // namespace RESTClient::bench
