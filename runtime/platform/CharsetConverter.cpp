// One conversion: the source's decoder fills a buffer of code points, the
// target's encoder writes them out, until the input is done. The Unicode
// forms are the module's own; every other charset is the system's.
#include "platform/CharsetConverter.h"

#include <optional>

#include "platform/CodePointCodec.h"
#include "platform/SystemCharset.h"
#include "platform/UnicodeDecoders.h"
#include "platform/UnicodeEncoders.h"
#include "platform/UnicodeForm.h"

namespace RESTClient::platform {
namespace {

// The code points of one round. The buffer is on the stack and its size does not depend on the
// input's.
constexpr size_t kPivotPoints = 2048;

// The codec for a charset name: the UTF-8 codec, the codec of another
// Unicode form, or the system's; none for a name that nobody knows.
template <typename Codec, typename Utf8, typename Units, typename System>
class ChosenCodec {
 public:
  // The module's own forms are looked up first, so the system converter is opened only for a name
  // that FindUnicodeForm does not know. If it does not open, get() gives null, which the
  // conversion reports as kUnknownCharset.
  explicit ChosenCodec(const char* charset) noexcept {
    const std::optional<UnicodeForm> form = FindUnicodeForm(charset);
    if (!form) {
      chosen_ = &system_.emplace(charset);
      if (!system_->IsOpen()) chosen_ = nullptr;
    } else if (form->kind == UnicodeForm::Kind::kUtf8) {
      chosen_ = &utf8_;
    } else {
      chosen_ = &units_.emplace(*form);
    }
  }
  // The pointer leads into this object's own members, so it is good only while the object lives,
  // and a copy would still point into the original. The method is const but gives a mutable codec,
  // so a const Decoder or Encoder can still advance its state.
  Codec* get() const noexcept { return chosen_; }

 private:
  Utf8 utf8_;
  std::optional<Units> units_;
  std::optional<System> system_;
  Codec* chosen_ = nullptr;
};

using Decoder =
    ChosenCodec<CodePointDecoder, Utf8PointDecoder, UnitPointDecoder, SystemCharsetDecoder>;
using Encoder =
    ChosenCodec<CodePointEncoder, Utf8PointEncoder, UnitPointEncoder, SystemCharsetEncoder>;

// Called only after a stop other than kDone.
CharsetConversion Failure(EncodeStop stop) {
  return stop == EncodeStop::kOutputFull ? CharsetConversion::kOutputFull
                                         : CharsetConversion::kFailed;
}

}  // namespace

bool IsUtf8Charset(const char* charset) noexcept {
  if (charset == nullptr) return false;
  // The same lookup that ChosenCodec makes, so the answer agrees with the codec a conversion
  // picks.
  const std::optional<UnicodeForm> form = FindUnicodeForm(charset);
  return form && form->kind == UnicodeForm::Kind::kUtf8;
}

CharsetConversion ConvertCharsetBytes(const char* sourceCharset, const char* targetCharset,
                                      const uint8_t* input, size_t inputSize, uint8_t* output,
                                      size_t capacity, size_t* produced) noexcept {
  if (sourceCharset == nullptr || targetCharset == nullptr)
    return CharsetConversion::kUnknownCharset;
  const Decoder decoder(sourceCharset);
  const Encoder encoder(targetCharset);
  if (decoder.get() == nullptr || encoder.get() == nullptr) {
    return CharsetConversion::kUnknownCharset;
  }
  CodePoint points[kPivotPoints];
  const uint8_t* in = input;
  const uint8_t* const inEnd = input + inputSize;
  uint8_t* out = output;
  uint8_t* const outEnd = output + capacity;
  // The loop has two phases: Decode until the input is done, then Flush for what the decoder still
  // holds. Either may take several rounds when the points exceed the buffer.
  bool flushing = false;
  while (true) {
    size_t count = 0;
    const DecodeStop decoded = flushing
                                   ? decoder.get()->Flush(points, kPivotPoints, count)
                                   : decoder.get()->Decode(in, inEnd, points, kPivotPoints, count);
    if (decoded == DecodeStop::kFailed) return CharsetConversion::kFailed;
    // Encoding comes before the check for kIncomplete, so the points ahead of a cut-off character
    // are still written, and a full output is reported in preference to incomplete input.
    const EncodeStop encoded = encoder.get()->Encode(points, count, out, outEnd);
    if (encoded != EncodeStop::kDone) return Failure(encoded);
    if (decoded == DecodeStop::kIncomplete) return CharsetConversion::kIncompleteInput;
    if (decoded == DecodeStop::kInputDone) {
      // Only the flush's own kInputDone ends the loop; the first one merely switches phase.
      if (flushing) break;
      flushing = true;
    }
  }
  // The encoder may still have bytes to write after the last point. They count against the
  // capacity too, so even here the result can be kOutputFull.
  const EncodeStop finished = encoder.get()->Finish(out, outEnd);
  if (finished != EncodeStop::kDone) return Failure(finished);
  *produced = static_cast<size_t>(out - output);
  return CharsetConversion::kConverted;
}

}  // namespace RESTClient::platform
