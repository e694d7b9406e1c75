#include "TransportRequestHeaders.h"

#include "restclient/TransportFailure.h"
#include "text/HttpToken.h"

namespace RESTClient::transport {

namespace {

// RFC 9110 5.5: a field value holds no control character but HTAB. CR, LF
// and NUL would end a header line early or cut it; the others (VT, ESC,
// DEL ...) are no text a server is bound to read the same way.
bool HasControl(std::u16string_view text) noexcept {
  for (char16_t unit : text) {
    if ((unit < 0x20 && unit != u'\t') || unit == 0x7F) return true;
  }
  return false;
}

// Parses one non-empty line of a block into `header`; false when refused.
bool ParseBlockLine(std::u16string_view line, RequestHeader& header) {
  if (HasControl(line)) return false;
  const size_t colon = line.find(u':');
  if (colon == std::u16string_view::npos) return false;
  std::u16string_view name = line.substr(0, colon);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  if (!IsToken(name)) return false;
  header.name.assign(name);
  header.value.assign(TrimBlanks(line.substr(colon + 1)));
  return true;
}

}  // namespace

bool IsTokenChar(char16_t unit) noexcept {
  return text::IsTokenChar(unit);
}

bool IsToken(std::u16string_view text) noexcept {
  return text::IsToken(text);
}

int32_t RequestHeaders::Add(std::u16string_view name, std::u16string_view value) {
  if (!IsToken(name) || HasControl(value)) return kTransportInvalidHeader;
  RequestHeader header{std::u16string(name), std::u16string(TrimBlanks(value))};
  headers_.push_back(std::move(header));
  return 1;
}

int32_t RequestHeaders::PutBlock(std::u16string_view block) {
  std::vector<RequestHeader> parsed;
  size_t start = 0;
  while (start <= block.size()) {
    size_t end = block.find(u'\n', start);
    if (end == std::u16string_view::npos) end = block.size();
    std::u16string_view line = block.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (!line.empty()) {
      RequestHeader header;
      if (!ParseBlockLine(line, header)) return kTransportInvalidHeader;
      parsed.push_back(std::move(header));
    }
    start = end + 1;
  }
  headers_.reserve(headers_.size() + parsed.size());  // the appends below cannot throw
  for (RequestHeader& header : parsed) headers_.push_back(std::move(header));
  return 1;
}

bool RequestHeaders::Find(std::u16string_view name, std::u16string& joined) const {
  bool found = false;
  std::u16string result;
  for (const RequestHeader& header : headers_) {
    if (!EqualsIgnoringAsciiCase(header.name, name)) continue;
    if (found) result += u", ";
    result += header.value;
    found = true;
  }
  if (found) joined = std::move(result);
  return found;
}

bool RequestHeaders::Contains(std::u16string_view name) const noexcept {
  for (const RequestHeader& header : headers_) {
    if (EqualsIgnoringAsciiCase(header.name, name)) return true;
  }
  return false;
}

void RequestHeaders::WriteBlock(std::u16string& block) const {
  block.clear();
  for (const RequestHeader& header : headers_) {
    if (!block.empty()) block += u"\r\n";
    block += header.name;
    block += u':';
    if (!header.value.empty()) {
      block += u' ';
      block += header.value;
    }
  }
}

}  // namespace RESTClient::transport
