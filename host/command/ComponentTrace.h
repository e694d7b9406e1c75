// The facts that only the components know of a run's exchanges (each
// redirect, the proxy, the TLS handshake, the token endpoint's status;
// trace/TraceFacts.h), gathered through a private temporary file that
// RESTCLIENT_TRACE_FILE names for the components made after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "trace/TraceFacts.h"

namespace RESTClient::host {

class ComponentTrace {
 public:
  // Starts the trace when `enabled` (else, or when no file can be made,
  // there are no facts). Make it before the client.
  explicit ComponentTrace(bool enabled);
  // Removes the file and the variable.
  ~ComponentTrace();
  ComponentTrace(const ComponentTrace&) = delete;
  ComponentTrace& operator=(const ComponentTrace&) = delete;

  // The facts told since the last call, in the order told.
  std::vector<trace::Fact> take();

 private:
  std::optional<std::string> path_;
  size_t taken_ = 0;  // bytes of the file already taken
};

// What the token endpoint answered last among `facts`, if it is told.
struct TokenEndpointAnswer {
  int status = 0;
  std::string errorCode;  // a registered one (invalid_client ...), or empty
};
std::optional<TokenEndpointAnswer> LastTokenEndpointAnswer(const std::vector<trace::Fact>& facts);

// How many of a send's `facts` come from the token exchanges before it: a
// token-authorized send obtains its token first, so they run up to the last
// answer of the token endpoint. -v shows them before the request line.
size_t TokenExchangeFactCount(const std::vector<trace::Fact>& facts);

// The "* " line of -v for a fact; nullopt for a fact it does not know.
std::optional<std::string> DescribeFact(const trace::Fact& fact);

}  // namespace RESTClient::host
