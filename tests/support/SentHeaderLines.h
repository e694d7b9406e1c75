// What the tests that drive the module or the restclient program compare of
// a request's header lines: the lines as they arrived, without those that
// the transport and the HTTP library under it add on their own. Those are
// Host and User-Agent everywhere, and in the Windows build WinHTTP's
// "Connection: Keep-Alive", which it writes into every HTTP/1.1 request
// and no caller can keep out.
#pragma once

#include <vector>

#include "support/LoopbackServer.h"
#include "support/TransportLibrary.h"

namespace RESTClient::test {

inline bool IsAddedByTheHttpLibrary(const HeaderField& field) {
  return kOnWinHttp && field.name == "Connection" && field.value == "Keep-Alive";
}

inline std::vector<HeaderField> LinesBesidesTheTransports(const RecordedRequest& request) {
  std::vector<HeaderField> fields;
  for (const HeaderField& field : request.headers) {
    if (field.name == "Host" || field.name == "User-Agent" || IsAddedByTheHttpLibrary(field)) {
      continue;
    }
    fields.push_back(field);
  }
  return fields;
}

}  // namespace RESTClient::test
