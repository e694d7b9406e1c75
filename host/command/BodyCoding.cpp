/*
 * Works out from the Content-Encoding header whether the body is plain, was unpacked from gzip, or
 * is still coded. ClassifyContentEncoding makes that decision from the value alone; ReadBodyCoding
 * and WarnIfStillCoded apply it to the client's last response, the first for a short description
 * and the second for a warning.
 */
#include "BodyCoding.h"

#include "ClientResponse.h"
#include "Diagnostics.h"
#include "Utf8.h"
#include "restclient/StatusCodes.h"
#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient::host {

namespace {

using text::EqualsIgnoringAsciiCase;

BodyCoding ReadContentEncoding(IRestClient& client) {
  const WideString& value = client.GetResponseHeader(Wide(u"Content-Encoding"));
  return ClassifyContentEncoding(std::u16string_view(value.data(), value.size()));
}

}  // namespace

BodyCoding ClassifyContentEncoding(std::u16string_view value) {
  // The module trims spaces only, so a tab leaves the coding unknown to it.
  value = text::TrimSpaces(value);
  if (value.empty() || EqualsIgnoringAsciiCase(value, u"identity")) return {};
  if (EqualsIgnoringAsciiCase(value, u"gzip")) return {BodyCoding::State::kGzipUndone, ""};
  // The value is kept whole, so a list such as "gzip, deflate" matches neither name above and is
  // reported as it stands.
  return {BodyCoding::State::kStillCoded, Utf8FromUtf16(value)};
}

BodyCoding ReadBodyCoding(IRestClient& client, uint32_t bodyLength) {
  // A header may name a coding even when no body came, so the length decides before the header is
  // read.
  if (bodyLength == 0) return {};
  return ReadContentEncoding(client);
}

std::string DescribeBodyCoding(const BodyCoding& coding) {
  switch (coding.state) {
    case BodyCoding::State::kGzipUndone:
      return "gzip undone";
    case BodyCoding::State::kStillCoded:
      return "still coded with " + coding.coding;
    case BodyCoding::State::kNone:
      break;
  }
  return "";
}

void WarnIfStillCoded(IRestClient& client, const std::string& where) {
  const BodyCoding coding = ReadContentEncoding(client);
  if (coding.state != BodyCoding::State::kStillCoded) return;
  // The coding is not undone, so the body's bytes come without decompression.
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  // No warning for an empty body or one that cannot be fetched: there are no coded bytes to
  // explain, and a failure to fetch is not reported from here.
  if (client.GetResponseBody(&bytes, &length) != kStatusSuccess || bytes == nullptr ||
      length == 0) {
    return;
  }
  ReportWarning("the response body is still coded with " + coding.coding +
                " (Content-Encoding): only gzip is undone, so " + where + " the coded bytes");
}

}  // namespace RESTClient::host
