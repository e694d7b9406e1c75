// UrlReference on its own: a Location resolved against the URL of the
// request, with the examples of RFC 3986 (5.4) and what libcurl does to
// blanks and bytes beyond ASCII when it follows a Location.
#include "httpclient/UrlReference.h"

#include <gtest/gtest.h>

namespace RESTClient::transport {
namespace {

struct ReferenceCase {
  const char* reference;
  const char* resolved;
};

TEST(UrlReference, TheExamplesOfTheStandard) {
  const char* const base = "http://a/b/c/d;p?q";
  const ReferenceCase cases[] = {
      // Normal examples (5.4.1), those with another scheme left out.
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      // Abnormal examples (5.4.2).
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
  };
  for (const ReferenceCase& c : cases) {
    std::string url = "untouched";
    ASSERT_TRUE(ResolveReference(base, c.reference, url)) << c.reference;
    EXPECT_EQ(url, c.resolved) << c.reference;
  }
}

TEST(UrlReference, WhatRedirectsOfServersLookLike) {
  const ReferenceCase cases[] = {
      {"/final?x=1", "http://127.0.0.1:8080/final?x=1"},
      {"HTTPS://Other.Example/x", "https://Other.Example/x"},
      {"ftp://127.0.0.1/x", "ftp://127.0.0.1/x"},
      {"file:///etc/passwd", "file:///etc/passwd"},
      {"/a b", "http://127.0.0.1:8080/a%20b"},
      {"/caf\xC3\xA9?q=\xE2\x82\xAC", "http://127.0.0.1:8080/caf%C3%A9?q=%E2%82%AC"},
      {"/tab\there\x7F", "http://127.0.0.1:8080/tab%09here%7F"},
      {"//other:81", "http://other:81"},
      {"next", "http://127.0.0.1:8080/dir/next"},
  };
  for (const ReferenceCase& c : cases) {
    std::string url;
    ASSERT_TRUE(ResolveReference("http://127.0.0.1:8080/dir/start?old=1", c.reference, url))
        << c.reference;
    EXPECT_EQ(url, c.resolved) << c.reference;
  }
}

TEST(UrlReference, ReferencesThatNameNoUrl) {
  for (const char* reference : {"1http://x/", "ht tp://x/", "-x:y", ":no-scheme", "+a:b"}) {
    std::string url = "untouched";
    EXPECT_FALSE(ResolveReference("http://a/b", reference, url)) << reference;
  }
  std::string url;
  EXPECT_FALSE(ResolveReference("/relative/base", "g", url));
}

}  // namespace
}  // namespace RESTClient::transport
