// What a libcurl transfer tells the trace file (trace/TraceFacts.h), when
// one is named: the proxy that libcurl took from the environment and the
// no_proxy it read (its own words: "Uses proxy env variable NAME ==
// 'VALUE'"), and from OpenSSL, which
// libcurl speaks TLS with here, the version and cipher of each handshake
// and, for a certificate that verification refused, the reason, subject
// and issuer. Verification itself is left as libcurl set it up: the
// callbacks only look.
//
// Without a trace file Attach sets nothing, so a transfer costs what it did.
#pragma once

#include <curl/curl.h>

#include "trace/TraceFacts.h"

namespace RESTClient::curlsupport {

class CurlTrace {
 public:
  // `file` must outlive the object.
  explicit CurlTrace(const trace::TraceFile& file) noexcept : file_(file) {}
  CurlTrace(const CurlTrace&) = delete;
  CurlTrace& operator=(const CurlTrace&) = delete;

  bool enabled() const noexcept { return file_.enabled(); }
  const trace::TraceFile& file() const noexcept { return file_; }

  // Lets the handle's transfers report to this object, which must outlive
  // every connection they make (a TLS connection may be kept for later
  // transfers).
  CURLcode Attach(CURL* handle) noexcept;

  // For the callbacks.
  void OnLibraryText(const char* text, size_t size) const noexcept;

 private:
  const trace::TraceFile& file_;
};

}  // namespace RESTClient::curlsupport
