// Numbers keep their text whatever the process locale: a host that set a
// locale with a decimal comma must still get "9.50", not "9,50" (the JSON
// parser itself reads numbers through the locale's decimal point).
#include <cstdlib>

#include "GridletFixture.h"
#include "platform/ScopedLocale.h"

namespace RESTClient::test {
namespace {

constexpr char kCommaLocale[] = "de_DE.UTF-8";

TEST(NumberLocale, ADecimalCommaLocaleChangesNoNumber) {
  setenv("LOCPATH", GRIDLET_TEST_LOCALE_DIR, 1);
  platform::testing::ScopedLocale locale(kCommaLocale);
  ASSERT_TRUE(locale.Applied()) << kCommaLocale;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  const std::string body = R"([{"a":9.50,"b":[1.5e3,-0.25],"c":{"d":2.0}}])";
  DataTable table;
  ASSERT_EQ(Import(table, body), kGridletImported);
  EXPECT_EQ(Dump(table),
            "a:number b:json c:json\nunchanged: 9.50 | json [1.5e3,-0.25] | json {\"d\":2.0}\n");
  EXPECT_EQ(ExportAll(table), body);
}

}  // namespace
}  // namespace RESTClient::test
