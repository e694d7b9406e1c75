// -v: what a run sends and receives, on stderr, in the manner of curl: "*"
// for what restclient does, ">" for the request, "<" for the response.
// Credentials, tokens and secrets are masked (SecretMask.h); bodies are
// described by their size only.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ResponseOutput.h"
#include "restclient/IRestClient.h"
#include "trace/TraceFacts.h"

namespace RESTClient::host {

class VerboseLog {
 public:
  // Writes nothing unless `enabled`.
  VerboseLog(bool enabled, std::FILE* err) : enabled_(enabled), err_(err) {}

  bool enabled() const { return enabled_; }

  // "* text"
  void note(const std::string& text) const;
  // "> METHOD URL", then the request header lines that the client holds,
  // then "> " and `bodyNote` when it is not empty.
  void request(IRestClient& client, std::u16string_view method, std::u16string_view url,
               const std::string& bodyNote) const;
  // "< HTTP status text", the response header lines, and the size of the
  // body as the client hands it out, with what became of its content
  // coding: gzip undone, or another coding still applied (BodyCoding.h).
  void response(IRestClient& client, const ResponseHead& head) const;
  // "* " lines for what the components told of the exchanges
  // (ComponentTrace.h), in order.
  void facts(std::span<const trace::Fact> facts) const;

 private:
  void line(char mark, std::string_view text) const;

  bool enabled_;
  std::FILE* err_;
};

}  // namespace RESTClient::host
