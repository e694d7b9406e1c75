// The facts of an exchange that only a component knows (each redirect it
// followed, the proxy it took, the TLS handshake and a refused certificate,
// the token endpoint's status), told to a host through a file: when the
// environment variable kTraceFileVariable names one, the transport and the
// OAuth component append one line per fact to it, in the order the facts
// happen. restclient -v sets it to a private file before it makes a client
// and shows the lines after a send.
//
// A line is "WORD TEXT\n": the fact's word (below), one blank and its text,
// UTF-8 with every control character written as '?' and at most
// kMaxFactTextBytes bytes. Nothing secret goes in: a URL is written as
// MaskedUrl has it, and a failure to write never changes a send's result.
// Nothing is written, and nothing is asked of the file system, while the
// variable is unset or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::trace {

inline constexpr char kTraceFileVariable[] = "RESTCLIENT_TRACE_FILE";
inline constexpr size_t kMaxFactTextBytes = 2048;

// "STATUS URL": a redirect followed to URL.
inline constexpr std::string_view kRedirectFact = "redirect";
// "VARIABLE URL": the proxy of a request, from that environment variable.
inline constexpr std::string_view kProxyFact = "proxy";
// "VARIABLE HOSTS": the hosts that no_proxy (or NO_PROXY) sends to without
// a proxy, as read for a request.
inline constexpr std::string_view kNoProxyFact = "no-proxy";
// "VERSION CIPHER": what a TLS handshake agreed on, or had agreed on when
// the certificate was refused.
inline constexpr std::string_view kTlsFact = "tls";
// "REASON": why the server's certificate was refused.
inline constexpr std::string_view kCertificateRefusedFact = "certificate-refused";
// "NAME": the subject and the issuer of the refused certificate.
inline constexpr std::string_view kCertificateSubjectFact = "certificate-subject";
inline constexpr std::string_view kCertificateIssuerFact = "certificate-issuer";
// "TEXT": why a TLS connection failed, in the TLS library's words.
inline constexpr std::string_view kTlsFailedFact = "tls-failed";
// "STATUS" or "STATUS CODE": the token endpoint's HTTP status, and its
// error code when the answer holds a registered one (invalid_client ...).
inline constexpr std::string_view kTokenEndpointFact = "token-endpoint";

struct Fact {
  std::string word;
  std::string text;

  bool operator==(const Fact&) const = default;
};

// The line of a fact, "\n" included. May throw std::bad_alloc.
std::string FormatFact(std::string_view word, std::string_view text);

// The facts of a trace file's bytes, in order; empty lines are skipped, a
// line without a blank is a word without text. May throw std::bad_alloc.
std::vector<Fact> ParseFacts(std::string_view bytes);

// The URL with the password of its user information and the values of
// query parameters named like credentials (restclient/CredentialNames.h)
// written as "…". May throw std::bad_alloc.
std::string MaskedUrl(std::string_view url);

// The trace file that the environment names when the object is made.
class TraceFile {
 public:
  // Reads kTraceFileVariable (on Windows the process's own environment
  // block, as SetEnvironmentVariableW leaves it). Never throws: without
  // memory it traces nothing.
  static TraceFile FromEnvironment() noexcept;

  bool enabled() const noexcept { return !path_.empty(); }

  // Appends the fact's line; does nothing when not enabled or when the file
  // cannot be written.
  void Append(std::string_view word, std::string_view text) const noexcept;

  // kRedirectFact: a redirect followed with `status` to `url`, masked.
  void AppendRedirect(int32_t status, std::string_view url) const noexcept;

 private:
  // The file opened to append, in binary mode (the system's call for the
  // name's form); null when it cannot be opened.
  std::FILE* OpenForAppend() const noexcept;

  // The file's name in the system's form: UTF-8 bytes (POSIX), UTF-16
  // units (Windows).
#ifdef _WIN32
  std::wstring path_;
#else
  std::string path_;
#endif
};

}  // namespace RESTClient::trace
