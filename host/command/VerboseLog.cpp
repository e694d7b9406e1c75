/*
 * Turns a request, its response and the component facts into marked lines on err_. The public
 * writing methods test enabled_ themselves, because line() writes unconditionally; a new one needs
 * the same test. URLs and header lines pass through the masking functions before they reach
 * line().
 */
#include "VerboseLog.h"

#include "BodyCoding.h"
#include "ComponentTrace.h"
#include "SecretMask.h"
#include "Utf8.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

// Skips empty lines, so the blank one that ends a header block prints nothing: "A: 1\r\nB:
// 2\r\n\r\n" gives two calls. A last line without CRLF is still passed on, since substr with npos
// takes the rest.
template <typename Each>
void ForEachLine(std::u16string_view block, Each each) {
  while (!block.empty()) {
    const size_t end = block.find(u"\r\n");
    const std::u16string_view line = block.substr(0, end);
    if (!line.empty()) each(Utf8FromUtf16(line));
    if (end == std::u16string_view::npos) break;
    block.remove_prefix(end + 2);
  }
}

}  // namespace

void VerboseLog::line(char mark, std::string_view text) const {
  // The precision bounds the read, as a string_view need not end in a NUL.
  std::fprintf(err_, "%c %.*s\n", mark, static_cast<int>(text.size()), text.data());
}

void VerboseLog::note(const std::string& text) const {
  if (enabled_) line('*', text);
}

void VerboseLog::request(IRestClient& client, std::u16string_view method, std::u16string_view url,
                         const std::string& bodyNote) const {
  if (!enabled_) return;
  line('>', Utf8FromUtf16(method) + " " + MaskedUrl(Utf8FromUtf16(url)));
  const WideString& block = client.GetRequestHeaders();
  ForEachLine(std::u16string_view(block.data(), block.size()),
              [&](const std::string& header) { line('>', MaskedHeaderLine(header)); });
  if (!bodyNote.empty()) line('>', bodyNote);
}

void VerboseLog::response(IRestClient& client, const ResponseHead& head) const {
  if (!enabled_) return;
  std::string status = "HTTP " + std::to_string(head.statusCode);
  if (!head.statusText.empty()) status += " " + Utf8FromUtf16(head.statusText);
  line('<', status);
  ForEachLine(head.headerBlock,
              [&](const std::string& header) { line('<', MaskedHeaderLine(header)); });
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  // A failing call here drops only the body line; status and headers are already written.
  if (client.GetResponseBody(&bytes, &length) == kStatusSuccess) {
    const std::string coding = DescribeBodyCoding(ReadBodyCoding(client, length));
    line('<', "(body: " + std::to_string(length) + " bytes" + (coding.empty() ? "" : ", ") +
                  coding + ")");
  }
}

void VerboseLog::facts(std::span<const trace::Fact> facts) const {
  if (!enabled_) return;
  for (const trace::Fact& fact : facts) {
    if (const std::optional<std::string> text = DescribeFact(fact)) line('*', *text);
  }
}

}  // namespace RESTClient::host
