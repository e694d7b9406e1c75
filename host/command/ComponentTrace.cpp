/*
 * Passes facts from the components to the command through a temporary file. The constructor makes
 * the file and publishes its path in an environment variable, take() returns the lines added since
 * the last call, and the destructor withdraws both. The free functions then search or describe the
 * facts that take() returned. An unset path_ means no trace, and all methods then do nothing.
 */
#include "ComponentTrace.h"

#include <filesystem>

#include "PrivateTempFile.h"
#include "ProgramStart.h"
#include "Utf8Files.h"

namespace RESTClient::host {

namespace {

// "302 http://host/next" into its status and the rest.
std::pair<std::string, std::string> FirstWord(const std::string& text) {
  // Splits at the first blank only, so the rest may hold blanks itself. Without a blank the whole
  // text is the first word.
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return {text, ""};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace

ComponentTrace::ComponentTrace(bool enabled) {
  if (!enabled) return;
  path_ = MakePrivateTempFile();
  if (path_ && !SetProgramEnvironment(trace::kTraceFileVariable, *path_)) {
    std::error_code ignored;
    std::filesystem::remove(PathFromUtf8(*path_), ignored);
    // With no variable set nobody would write to the file, so the object falls back to the
    // disabled state.
    path_.reset();
  }
}

ComponentTrace::~ComponentTrace() {
  if (!path_) return;
  // The variable goes first, so that it does not name a file already removed.
  UnsetProgramEnvironment(trace::kTraceFileVariable);
  std::error_code ignored;
  std::filesystem::remove(PathFromUtf8(*path_), ignored);
}

// Reads the whole file again and skips the first taken_ bytes. With taken_ at 10 and the last
// newline at 19 of 25 bytes, it parses bytes 10 to 19, sets taken_ to 20 and leaves 5 bytes for
// the next call.
std::vector<trace::Fact> ComponentTrace::take() {
  if (!path_) return {};
  const FilePointer file = OpenFile(*path_, "rb");
  if (!file) return {};
  std::string bytes;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.append(block, got);
  // Whole lines only: a component may be writing the next one.
  const size_t end = bytes.rfind('\n');
  if (end == std::string::npos || end + 1 <= taken_) return {};
  const std::string_view fresh = std::string_view(bytes).substr(taken_, end + 1 - taken_);
  taken_ = end + 1;
  return trace::ParseFacts(fresh);
}

std::optional<TokenEndpointAnswer> LastTokenEndpointAnswer(const std::vector<trace::Fact>& facts) {
  for (auto fact = facts.rbegin(); fact != facts.rend(); ++fact) {
    if (fact->word != trace::kTokenEndpointFact) continue;
    const auto [status, code] = FirstWord(fact->text);
    // Exactly three digits are required, which also keeps std::stoi from throwing. A malformed
    // last answer yields nothing; older answers are not consulted.
    if (status.size() != 3 || status.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return TokenEndpointAnswer{std::stoi(status), code};
  }
  return std::nullopt;
}

// Returns a count, not an index: if the last token endpoint fact stands at index 1, the result is
// 2 and covers it.
size_t TokenExchangeFactCount(const std::vector<trace::Fact>& facts) {
  for (size_t count = facts.size(); count > 0; --count) {
    if (facts[count - 1].word == trace::kTokenEndpointFact) return count;
  }
  return 0;
}

// The first word means different things by kind: the status of a redirect, the origin of a proxy
// setting, the TLS version. Free-text kinds use fact.text whole.
std::optional<std::string> DescribeFact(const trace::Fact& fact) {
  const auto [first, rest] = FirstWord(fact.text);
  if (fact.word == trace::kRedirectFact) return "redirected to " + rest + " (" + first + ")";
  if (fact.word == trace::kProxyFact) return "proxy " + rest + " (from " + first + ")";
  if (fact.word == trace::kNoProxyFact) {
    return first + ": " + rest + " (hosts reached without a proxy)";
  }
  if (fact.word == trace::kTlsFact) {
    return rest.empty() ? "TLS: " + first : "TLS: " + first + ", cipher " + rest;
  }
  if (fact.word == trace::kTlsFailedFact) return "TLS failed: " + fact.text;
  if (fact.word == trace::kCertificateRefusedFact) return "certificate refused: " + fact.text;
  if (fact.word == trace::kCertificateSubjectFact) return "certificate subject: " + fact.text;
  if (fact.word == trace::kCertificateIssuerFact) return "certificate issuer: " + fact.text;
  if (fact.word == trace::kTokenEndpointFact) {
    return "the token endpoint answered " + first + (rest.empty() ? "" : " " + rest);
  }
  return std::nullopt;
}

}  // namespace RESTClient::host
