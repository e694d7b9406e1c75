#include "ResponseHead.h"

#include <limits>

#include "AsciiText.h"
#include "http/HttpStatus.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

namespace {

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// The line without its line break: one LF and the CR before it.
std::string_view WithoutLineBreak(std::string_view line) noexcept {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A plain decimal number (no sign, no blanks); nullopt for anything else or
// a value beyond 64 bits.
std::optional<uint64_t> ParseDecimal(std::string_view text) noexcept {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// RFC 9110 5.5: a recipient may replace a NUL or a bare CR in a field value
// with SP. The value then stays one line of the header block, and a NUL
// cannot cut the NUL-terminated texts that the lookups hand out.
void ReplaceNulAndCr(std::string& text) noexcept {
  for (char& c : text) {
    if (c == '\0' || c == '\r') c = ' ';
  }
}

// Whether a Transfer-Encoding value ("gzip, chunked") lists the chunked
// coding, ASCII case-insensitive; parameters after ';' do not count.
bool NamesChunked(std::string_view value) noexcept {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    std::string_view coding = value.substr(0, comma);
    coding = coding.substr(0, coding.find(';'));
    if (EqualsIgnoringAsciiCase(TrimBlanks(coding), "chunked")) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

HeadLimits DefaultHeadLimits() noexcept {
  return HeadLimits{kTransportMaxHeaderLineBytes, kTransportMaxResponseHeadBytes,
                    kTransportMaxInterimAnswers};
}

bool ParseStatusLine(std::string_view line, int32_t& status, std::string_view& reason) noexcept {
  constexpr std::string_view kPrefix = "HTTP/";
  if (line.substr(0, kPrefix.size()) != kPrefix) return false;
  size_t pos = kPrefix.size();
  if (pos >= line.size() || !IsDigit(line[pos])) return false;
  ++pos;
  if (pos < line.size() && line[pos] == '.') {
    ++pos;
    if (pos >= line.size() || !IsDigit(line[pos])) return false;
    ++pos;
  }
  if (pos >= line.size() || !IsBlank(line[pos])) return false;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (line.size() - pos < 3) return false;
  int32_t code = 0;
  for (size_t end = pos + 3; pos < end; ++pos) {
    if (!IsDigit(line[pos])) return false;
    code = code * 10 + (line[pos] - '0');
  }
  if (code < http::kFirstInformational) return false;
  if (pos < line.size() && !IsBlank(line[pos])) return false;
  status = code;
  reason = TrimBlanks(line.substr(pos));
  return true;
}

ResponseHead::ResponseHead(ExchangeResponse& response, HeadLimits limits) noexcept
    : response_(response), limits_(limits) {}

std::optional<uint64_t> ResponseHead::contentLength() const noexcept {
  if (hasTransferEncoding_ || !contentLengthValid_) return std::nullopt;
  return contentLength_;
}

std::string_view ResponseHead::location() const noexcept {
  if (!hasLocation_) return {};
  for (const ResponseField& field : response_.fields) {
    if (field.hasColon && !field.value.empty() && EqualsIgnoringAsciiCase(field.name, "Location")) {
      return field.value;
    }
  }
  return {};
}

ResponseHead::Verdict ResponseHead::OnLine(std::string_view rawLine) {
  if (rawLine.size() > limits_.maxLineBytes) return Verdict::kTooLarge;
  if (rawLine.size() > limits_.maxHeadBytes - headBytes_) return Verdict::kTooLarge;
  headBytes_ += rawLine.size();
  const std::string_view line = WithoutLineBreak(rawLine);
  switch (state_) {
    case State::kStatusLine:
      // Only here can a response head begin.
      return OnStatusLine(line);
    case State::kFields:
      return line.empty() ? OnHeadEnd() : OnFieldLine(line);
    case State::kTrailers:
      // Trailer fields after a chunked body, however they look ("HTTP/x: y"
      // included): not part of the header block.
      return Verdict::kContinue;
  }
  return Verdict::kMalformed;
}

ResponseHead::Verdict ResponseHead::OnStatusLine(std::string_view line) {
  int32_t status = 0;
  std::string_view reason;
  if (!ParseStatusLine(line, status, reason)) return Verdict::kMalformed;
  response_.fields.clear();
  response_.reason.assign(reason);
  ReplaceNulAndCr(response_.reason);
  status_ = status;
  hasLocation_ = false;
  hasTransferEncoding_ = false;
  chunked_ = false;
  contentLengthValid_ = true;
  contentLength_.reset();
  state_ = State::kFields;
  return Verdict::kContinue;
}

ResponseHead::Verdict ResponseHead::OnFieldLine(std::string_view line) {
  if (IsBlank(line.front())) {
    // Obsolete line folding continues the field before; the first line of a
    // head has nothing to continue.
    if (response_.fields.empty()) return Verdict::kMalformed;
    ResponseField& last = response_.fields.back();
    const std::string_view more = TrimBlanks(line);
    if (!more.empty()) {
      if (!last.value.empty()) last.value += ' ';
      last.value += more;
      ReplaceNulAndCr(last.value);
    }
    NoteField(last, true);
    return Verdict::kContinue;
  }
  ResponseField& field = response_.fields.emplace_back();
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    field.hasColon = false;
    field.value.assign(line);
  } else {
    field.name.assign(TrimBlanks(line.substr(0, colon)));
    field.value.assign(TrimBlanks(line.substr(colon + 1)));
  }
  ReplaceNulAndCr(field.name);
  ReplaceNulAndCr(field.value);
  NoteField(field, false);
  return Verdict::kContinue;
}

void ResponseHead::NoteField(const ResponseField& field, bool continued) noexcept {
  if (!field.hasColon) return;
  if (EqualsIgnoringAsciiCase(field.name, "Location")) {
    // An empty Location leads nowhere.
    if (!field.value.empty()) hasLocation_ = true;
  } else if (EqualsIgnoringAsciiCase(field.name, "Transfer-Encoding")) {
    hasTransferEncoding_ = true;
    if (NamesChunked(field.value)) chunked_ = true;
  } else if (EqualsIgnoringAsciiCase(field.name, "Content-Length")) {
    const std::optional<uint64_t> length = ParseDecimal(field.value);
    // A folded length, one that is no number, or two that differ: no
    // length to rely on.
    if (continued || !length || (contentLength_ && *contentLength_ != *length)) {
      contentLengthValid_ = false;
    }
    if (length) contentLength_ = length;
  }
}

ResponseHead::Verdict ResponseHead::OnHeadEnd() {
  if (status_ < http::kFirstSuccessful) {
    // An interim answer (100 Continue, 103 Early Hints ...): the final one
    // follows.
    if (++interimAnswers_ > limits_.maxInterimAnswers) return Verdict::kTooLarge;
    state_ = State::kStatusLine;
    return Verdict::kContinue;
  }
  state_ = State::kTrailers;
  return Verdict::kContinue;
}

}  // namespace RESTClient::transport
