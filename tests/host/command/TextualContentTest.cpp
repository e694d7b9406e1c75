// Which Content-Type values name text that restclient decodes and prints.
#include "TextualContent.h"

#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

namespace RESTClient::host {
namespace {

// A table of Content-Type values checks the choice between text to decode and print and bytes to
// leave alone. The verdict rests on the media type alone: case, surrounding blanks and parameters
// such as charset do not change it, and of joined values the first decides.
TEST(TextualContent, TextJsonXmlFormsAndScriptsAreTextTheRestIsBinary) {
  struct Case {
    std::u16string contentType;
    bool textual;
  };
  // Near misses keep the match exact: "application/jsonx" is not JSON though it begins like it,
  // while "problem+json" counts by its suffix. A value needs both a type and a subtype, so "/json"
  // and "text/" are binary.
  const Case cases[] = {
      {u"", true},  // no Content-Type: text, as always
      {u"  ", true},
      {u"text/plain", true},
      {u"TEXT/HTML; charset=ISO-8859-1", true},
      {u"text/csv", true},
      {u"application/json", true},
      {u"Application/JSON ; charset=utf-8", true},
      {u"application/problem+json", true},
      {u"application/vnd.api+json", true},
      {u"application/xml", true},
      {u"image/svg+xml", true},
      {u"application/atom+XML", true},
      {u"application/x-www-form-urlencoded", true},
      {u"application/javascript", true},
      {u"application/x-ndjson", true},
      {u"application/yaml", true},
      {u"\tapplication/json\t", true},
      {u"application/json, text/plain", true},  // two lines joined: the first counts
      {u"application/octet-stream", false},
      {u"application/octet-stream; charset=utf-8", false},
      {u"image/png", false},
      {u"application/pdf", false},
      {u"application/zip, text/plain", false},
      {u"application/jsonx", false},
      {u"application/x-json-stream-bin", false},
      {u"application/gzip", false},
      {u"video/mp4", false},
      {u"textual/plain", false},
      {u"json", false},  // names no type
      {u"/json", false},
      {u"text/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTextualContentType(c.contentType), c.textual) << Utf8FromUtf16(c.contentType);
  }
}

}  // namespace
}  // namespace RESTClient::host
