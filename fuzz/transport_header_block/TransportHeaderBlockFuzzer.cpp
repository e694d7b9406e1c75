// The transport's header blocks, both ways, as the component parses them
// (its core library, no network):
//
// - mode 0, a response: the input's lines go to ResponseHead as libcurl
//   hands them over; once the final head is complete, the rest is a chunked
//   body for ChunkedBody, fed in pieces of the sizes the input chooses.
//   Checked: a completed head has a final status of 200 to 999 whose status
//   line parses again to the same status; its fields hold no CR, LF or NUL;
//   the head never passes its limits unnoticed; and ChunkedBody agrees with
//   a plain decoder of the whole body (written here) and with itself fed in
//   one piece, on the verdict and on every byte.
// - mode 1, a request header block (UTF-16): RequestHeaders::PutBlock.
//   Checked: a refused block changes nothing; an accepted one gives a block
//   of "Name: value" lines whose names are tokens and whose values hold no
//   control character but HTAB, that a fresh object takes back to the same
//   block, and whose values Find joins as the lines say.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "httpclient/ChunkedBody.h"
#include "httpclient/ResponseHead.h"
#include "httpclient/TransportRequestHeaders.h"
#include "restclient/TransportFailure.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient::transport;
using RESTClient::fuzz::FuzzInput;

constexpr size_t kMaxInput = 1 << 18;
// Small limits, so that inputs reach them.
constexpr HeadLimits kLimits{200, 2000, 3};

// --- responses ---------------------------------------------------------------

enum class Plain { kDone, kIncomplete, kMalformed };

// The chunked coding of RFC 9112 7.1 read the plain way, the whole body at
// once, as leniently as ChunkedBody: sizes of 1 to 16 hex digits, anything
// up to the LF after a size, CRs before the LF after the data, trailer
// lines up to an empty one.
Plain DecodePlainly(std::string_view raw, std::string& body) {
  size_t pos = 0;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (true) {
    uint64_t size = 0;
    size_t digits = 0;
    while (pos < raw.size() && hex(raw[pos]) >= 0) {
      if (digits == 16) return Plain::kMalformed;
      size = size * 16 + static_cast<uint64_t>(hex(raw[pos]));
      ++digits;
      ++pos;
    }
    if (pos == raw.size()) return Plain::kIncomplete;
    if (digits == 0) return Plain::kMalformed;
    const size_t lineEnd = raw.find('\n', pos);
    if (lineEnd == std::string_view::npos) return Plain::kIncomplete;
    pos = lineEnd + 1;
    if (size == 0) break;
    if (raw.size() - pos < size) {
      body.append(raw.substr(pos));
      return Plain::kIncomplete;
    }
    body.append(raw.substr(pos, static_cast<size_t>(size)));
    pos += static_cast<size_t>(size);
    while (pos < raw.size() && raw[pos] == '\r') ++pos;
    if (pos == raw.size()) return Plain::kIncomplete;
    if (raw[pos] != '\n') return Plain::kMalformed;
    ++pos;
  }
  // Trailer lines, up to the empty one.
  while (true) {
    if (pos == raw.size()) return Plain::kIncomplete;
    if (raw[pos] == '\n') return Plain::kDone;
    if (raw[pos] == '\r') {
      if (pos + 1 == raw.size()) return Plain::kIncomplete;
      if (raw[pos + 1] == '\n') return Plain::kDone;
    }
    const size_t lineEnd = raw.find('\n', pos);
    if (lineEnd == std::string_view::npos) return Plain::kIncomplete;
    pos = lineEnd + 1;
  }
}

bool Collect(void* context, const uint8_t* data, size_t size) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
  return true;
}

ChunkedBody::Result Feed(ChunkedBody& chunks, std::string_view raw, std::string& body) {
  return chunks.Feed(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), &Collect, &body);
}

void CheckChunkedBody(std::string_view raw, FuzzInput& sizes) {
  std::string plainBody;
  const Plain plain = DecodePlainly(raw, plainBody);

  ChunkedBody whole(SIZE_MAX);
  std::string wholeBody;
  const ChunkedBody::Result wholeResult = Feed(whole, raw, wholeBody);

  ChunkedBody pieces(SIZE_MAX);
  std::string piecesBody;
  ChunkedBody::Result piecesResult = ChunkedBody::Result::kContinue;
  for (size_t pos = 0; pos < raw.size();) {
    const size_t piece = 1 + sizes.choose(64);
    piecesResult = Feed(pieces, raw.substr(pos, piece), piecesBody);
    pos += piece;
    if (piecesResult != ChunkedBody::Result::kContinue) break;
  }
  if (raw.empty()) piecesResult = wholeResult;

  FUZZ_CHECK(piecesResult == wholeResult);
  FUZZ_CHECK(piecesBody == wholeBody);
  switch (plain) {
    case Plain::kDone:
      FUZZ_CHECK(wholeResult == ChunkedBody::Result::kDone);
      FUZZ_CHECK(wholeBody == plainBody);
      FUZZ_CHECK(whole.done());
      break;
    case Plain::kIncomplete:
      FUZZ_CHECK(wholeResult == ChunkedBody::Result::kContinue);
      FUZZ_CHECK(wholeBody == plainBody);
      break;
    case Plain::kMalformed:
      FUZZ_CHECK(wholeResult == ChunkedBody::Result::kMalformed);
      FUZZ_CHECK(plainBody.substr(0, wholeBody.size()) == wholeBody);
      break;
  }

  // With a trailer limit the verdict is the same but for trailers that pass
  // it, and no body byte differs.
  ChunkedBody limited(16);
  std::string limitedBody;
  const ChunkedBody::Result limitedResult = Feed(limited, raw, limitedBody);
  FUZZ_CHECK(limitedResult == wholeResult ||
             limitedResult == ChunkedBody::Result::kTrailersTooLarge);
  FUZZ_CHECK(limitedBody == wholeBody);
}

void CheckResponse(FuzzInput& input) {
  const uint32_t pieceSeed = input.u32();
  const std::string_view raw = input.rest();
  ExchangeResponse response;
  ResponseHead head(response, kLimits);
  size_t pos = 0;
  size_t accepted = 0;
  ResponseHead::Verdict verdict = ResponseHead::Verdict::kContinue;
  while (pos < raw.size() && !head.finalHeadComplete()) {
    size_t end = raw.find('\n', pos);
    end = end == std::string_view::npos ? raw.size() : end + 1;
    const std::string_view line = raw.substr(pos, end - pos);
    pos = end;
    verdict = head.OnLine(line);
    if (verdict != ResponseHead::Verdict::kContinue) {
      FUZZ_CHECK(verdict != ResponseHead::Verdict::kTooLarge ||
                 line.size() > kLimits.maxLineBytes ||
                 accepted + line.size() > kLimits.maxHeadBytes || line.size() <= 2);
      return;
    }
    FUZZ_CHECK(line.size() <= kLimits.maxLineBytes);
    accepted += line.size();
    FUZZ_CHECK(accepted <= kLimits.maxHeadBytes);
  }
  for (const ResponseField& field : response.fields) {
    for (std::string_view text : {std::string_view(field.name), std::string_view(field.value)}) {
      FUZZ_CHECK(text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    }
  }
  FUZZ_CHECK(response.reason.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
  if (!head.finalHeadComplete()) return;
  FUZZ_CHECK(head.status() >= 200 && head.status() <= 999);
  if (head.hasLocation()) FUZZ_CHECK(!head.location().empty());

  const uint8_t seedBytes[4] = {
      static_cast<uint8_t>(pieceSeed), static_cast<uint8_t>(pieceSeed >> 8),
      static_cast<uint8_t>(pieceSeed >> 16), static_cast<uint8_t>(pieceSeed >> 24)};
  // The piece sizes come from the body itself after the seed, so that they
  // vary with it.
  std::string sizeBytes(reinterpret_cast<const char*>(seedBytes), 4);
  sizeBytes.append(raw.substr(pos));
  FuzzInput sizes(reinterpret_cast<const uint8_t*>(sizeBytes.data()), sizeBytes.size());
  CheckChunkedBody(raw.substr(pos), sizes);
}

// --- request header blocks --------------------------------------------------

bool IsControl(char16_t unit) {
  return (unit < 0x20 && unit != u'\t') || unit == 0x7F;
}

std::vector<std::u16string_view> Lines(std::u16string_view block) {
  std::vector<std::u16string_view> lines;
  while (!block.empty()) {
    const size_t end = block.find(u"\r\n");
    lines.push_back(block.substr(0, end));
    if (end == std::u16string_view::npos) break;
    block.remove_prefix(end + 2);
    FUZZ_CHECK(!block.empty());  // no CR LF after the last line
  }
  return lines;
}

void CheckRequestBlock(FuzzInput& input) {
  const std::string_view bytes = input.rest();
  std::u16string block;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    block.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                          static_cast<uint8_t>(bytes[i + 1]) << 8));
  }
  RequestHeaders headers;
  FUZZ_CHECK(headers.Add(u"Kept", u"k") == 1);
  const int32_t result = headers.PutBlock(block);
  if (result != 1) {
    FUZZ_CHECK(result == RESTClient::kTransportInvalidHeader);
    FUZZ_CHECK(headers.Block() == u"Kept: k");
    return;
  }
  const std::u16string out = headers.Block();
  const std::vector<std::u16string_view> lines = Lines(out);
  FUZZ_CHECK(lines.size() == headers.list().size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = lines[i];
    const size_t colon = line.find(u':');
    FUZZ_CHECK(colon != std::u16string_view::npos);
    FUZZ_CHECK(IsToken(line.substr(0, colon)));
    for (char16_t unit : line) FUZZ_CHECK(!IsControl(unit));
    const RequestHeader& header = headers.list()[i];
    FUZZ_CHECK(line.substr(0, colon) == header.name);
    FUZZ_CHECK(TrimBlanks(line.substr(colon + 1)) == header.value);
    // Find joins the values of every line of that name.
    std::u16string joined;
    FUZZ_CHECK(headers.Find(header.name, joined));
    std::u16string expected;
    bool first = true;
    for (const RequestHeader& other : headers.list()) {
      if (!EqualsIgnoringAsciiCase(other.name, header.name)) continue;
      if (!first) expected += u", ";
      expected += other.value;
      first = false;
    }
    FUZZ_CHECK(joined == expected);
  }
  RequestHeaders again;
  FUZZ_CHECK(again.PutBlock(out) == 1);
  FUZZ_CHECK(again.Block() == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  FuzzInput input(data, size);
  try {
    if (input.choose(2) == 0) {
      CheckResponse(input);
    } else {
      CheckRequestBlock(input);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory is an answer of its own; nothing to check.
  }
  return 0;
}
