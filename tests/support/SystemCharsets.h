// Whether the system converter of this build has a charset, for the tables
// of cases in charsets that not every system has. On Linux glibc's iconv has
// every charset the tests name. On Windows the named charsets are the
// system's code pages, and Wine lacks some that Windows has (ISO-2022-JP,
// code page 50220; GB18030, 54936; HZ-GB-2312, 52936): the cases in those
// are left out there, by name in the test's output.
#pragma once

#include <string_view>

namespace RESTClient::test {

bool SystemHasCharset(std::string_view name);

}  // namespace RESTClient::test
