/*
 * Fetches the raw head from WinHTTP as UTF-16, turns it back into bytes and feeds these line by
 * line to ResponseHead, which judges each line. Success depends on ResponseHead having seen the
 * end of the final head, not merely on WinHTTP having returned text.
 */
#include "WinHttpResponseHead.h"

#include <vector>

#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

namespace {

// What the ANSI code page makes of one unit: one byte, or two for a
// double-byte code page.
void AppendAnsiBytes(char16_t unit, std::string& out) {
  const auto wide = static_cast<wchar_t>(unit);
  char bytes[4];
  BOOL usedDefault = FALSE;
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                          sizeof bytes, nullptr, &usedDefault);
  // A unit the code page cannot express becomes a single '?', so the line keeps its place in the
  // head.
  if (written <= 0 || usedDefault) {
    out.push_back('?');
    return;
  }
  out.append(bytes, static_cast<size_t>(written));
}

}  // namespace

void AppendHeadBytes(std::u16string_view text, std::string& out) {
  for (char16_t unit : text) {
    if (unit <= 0xFF) {
      out.push_back(static_cast<char>(unit));
    } else {
      AppendAnsiBytes(unit, out);
    }
  }
}

int32_t ReadWinHttpHead(HINTERNET request, ResponseHead& head) {
  DWORD size = 0;
  // This call only asks for the size and is expected to fail with ERROR_INSUFFICIENT_BUFFER; any
  // other outcome means there is no head to read.
  if (WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                          WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return kTransportMalformedResponse;
  }
  // `size` counts bytes: 200 gives 100 units and one spare.
  std::vector<char16_t> text(size / sizeof(char16_t) + 1);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                           text.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
    return kTransportFailed;
  }
  std::string bytes;
  // After the successful call `size` no longer counts the terminator, so no NUL reaches the
  // parser.
  AppendHeadBytes(std::u16string_view(text.data(), size / sizeof(char16_t)), bytes);

  std::string_view rest = bytes;
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    // A line keeps its CR LF; a last piece without one is passed on as it is.
    const size_t length = end == std::string_view::npos ? rest.size() : end + 2;
    switch (head.OnLine(rest.substr(0, length))) {
      case ResponseHead::Verdict::kContinue:
        break;
      case ResponseHead::Verdict::kMalformed:
        return kTransportMalformedResponse;
      case ResponseHead::Verdict::kTooLarge:
        return kTransportResponseHeadTooLarge;
    }
    if (head.finalHeadComplete()) break;
    rest.remove_prefix(length);
  }
  return head.finalHeadComplete() ? 1 : kTransportMalformedResponse;
}

}  // namespace RESTClient::transport
