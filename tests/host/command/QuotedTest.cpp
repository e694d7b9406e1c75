// Arguments as messages show them: readable, and harmless to the terminal.
#include <gtest/gtest.h>

#include "Quoted.h"

namespace RESTClient::host {
namespace {

TEST(Quoted, ControlCharactersAndMalformedBytesAreShownAsEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", "''"},
      {"X-Name: J\xC3\xBCrgen \xF0\x9F\x91\x8B", "'X-Name: J\xC3\xBCrgen \xF0\x9F\x91\x8B'"},
      {"a\rb\nc\td\\e", "'a\\rb\\nc\\td\\\\e'"},
      {"\x1B[2J\x7F", "'\\x1B[2J\\x7F'"},
      {std::string("a\0b", 3), "'a\\x00b'"},
      {"\xC2\x9B"
       "31m",
       "'\\xC2\\x9B31m'"},         // the C1 control CSI
      {"\xC2\xA0", "'\xC2\xA0'"},  // no-break space, the first after C1
      {"caf\xE9!", "'caf\\xE9!'"},
      {"\xE2\x82", "'\\xE2\\x82'"},  // cut off
      {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.shown) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace RESTClient::host
