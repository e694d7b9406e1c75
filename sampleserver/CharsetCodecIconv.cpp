/*
 * Converts whole strings between UTF-8 and a named charset through two iconv handles, one for each
 * direction. A string converts completely or yields nothing. The handles keep conversion state, so
 * one codec must not convert in the same direction on two threads at once.
 */
#include <iconv.h>

#include <cerrno>

#include "CharsetCodec.h"

namespace RESTClient::sampleserver {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as -1, not as null.
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // All of `input` converted, or nothing at an invalid or unconvertible
  // sequence.
  std::optional<std::string> convert(std::string_view input) {
    // Back to the initial state, as an earlier call may have stopped in the middle of its input.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output;
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[4096];
    for (;;) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = inLeft == 0 ? iconv(handle_, nullptr, nullptr, &out, &outLeft)
                                        : iconv(handle_, &in, &inLeft, &out, &outLeft);
      // Appended before the result is looked at: on E2BIG the buffer already holds converted
      // bytes, and the next round goes on from the advanced `in`.
      output.append(buffer, static_cast<size_t>(out - buffer));
      if (result != static_cast<size_t>(-1)) {
        if (inLeft == 0) return output;
      } else if (errno != E2BIG) {
        return std::nullopt;
      }
    }
  }

 private:
  iconv_t handle_;
};

}  // namespace

struct CharsetCodec::State {
  Converter encoder;
  Converter decoder;
  explicit State(const char* name) : encoder(name, "UTF-8"), decoder("UTF-8", name) {}
};

CharsetCodec::CharsetCodec(const char* name) : state_(std::make_unique<State>(name)) {}

CharsetCodec::~CharsetCodec() = default;

bool CharsetCodec::valid() const {
  return state_->encoder.valid() && state_->decoder.valid();
}

std::optional<std::string> CharsetCodec::fromUtf8(std::string_view utf8) {
  return state_->encoder.convert(utf8);
}

std::optional<std::string> CharsetCodec::toUtf8(std::string_view bytes) {
  return state_->decoder.convert(bytes);
}

}  // namespace RESTClient::sampleserver
