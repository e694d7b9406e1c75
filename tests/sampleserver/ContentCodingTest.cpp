// Accept-Encoding as the server reads it: gzip only when the client takes
// it, q-values included.
#include <gtest/gtest.h>

#include "ContentCoding.h"

namespace RESTClient::sampleserver {
namespace {

TEST(AcceptsGzip, ReadsCodingsAndTheirWeights) {
  struct Case {
    const char* acceptEncoding;
    bool gzip;
  };
  const Case cases[] = {
      {"gzip", true},
      {"GZIP", true},
      {"x-gzip", true},
      {"deflate, gzip", true},
      {" gzip ;q=0.5 ", true},
      {"gzip;q=1.000", true},
      {"gzip;q=0.001", true},
      {"gzip;Q=0.8", true},
      {"*", true},
      {"br;q=1, *;q=0.1", true},
      {"", false},
      {"identity", false},
      {"br, deflate", false},
      {"gzip;q=0", false},
      {"gzip; q=0.000", false},
      {"gzip;q=0, *", false},  // named: the wildcard does not bring it back
      {"*;q=0", false},
      {"*, gzip;q=0", false},
      {"gzip;q=1.5", false},  // malformed q-values refuse
      {"gzip;q=0.0001", false},
      {"gzip;q=", false},
      {"gzip;q=abc", false},
      {"gzipx", false},
      {"gzip;level=9", true},  // other parameters are not q
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptsGzip(c.acceptEncoding), c.gzip) << '"' << c.acceptEncoding << '"';
  }
}

}  // namespace
}  // namespace RESTClient::sampleserver
