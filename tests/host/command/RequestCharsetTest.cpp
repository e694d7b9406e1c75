// The command's reading of the charset that a Content-Type header names:
// the module's rows, with the result in lower case.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RequestCharset.h"
#include "Utf8.h"
#include "support/CharsetParameterRows.h"

namespace RESTClient::host {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

TEST(ContentTypeCharset, ReadsTheCharsetParameterAsTheModuleDoes) {
  for (const test::CharsetParameterRow& row : test::kCharsetParameterRows) {
    const std::optional<std::string> expected =
        row.charset == nullptr || row.charset[0] == 0
            ? std::nullopt
            : std::optional(LowerAscii(Utf8FromUtf16(row.charset)));
    EXPECT_EQ(ContentTypeCharset(u"Content-Type", row.contentType), expected)
        << Utf8FromUtf16(row.contentType);
  }
}

TEST(ContentTypeCharset, OnlyContentTypeNamesACharset) {
  EXPECT_EQ(ContentTypeCharset(u"content-TYPE", u"text/plain; charset=UTF-8"), "utf-8");
  EXPECT_EQ(ContentTypeCharset(u"Accept", u"text/plain; charset=utf-8"), std::nullopt);
}

}  // namespace
}  // namespace RESTClient::host
