// The charset that a Content-Type value names, as the module hands it to
// the converter: upper-cased, empty for an empty value, or the earlier name
// kept when no charset parameter is found.
#include <gtest/gtest.h>

#include <string>

#include "module/request/ContentTypeCharset.h"
#include "support/CharsetParameterRows.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

std::u16string UpperAscii(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
  }
  return text;
}

TEST(ExtractCharset, ReadsTheCharsetParameter) {
  for (const test::CharsetParameterRow& row : test::kCharsetParameterRows) {
    HostString charset(u"KEPT");
    ExtractCharset(row.contentType, charset);
    const std::u16string expected = row.charset == nullptr ? u"KEPT" : UpperAscii(row.charset);
    EXPECT_EQ(std::u16string(charset.data(), charset.size()), expected)
        << test::ToUtf8(row.contentType);
  }
}

}  // namespace
}  // namespace RESTClient
