// The header lines of a request as libcurl takes them (a curl_slist), kept
// from one exchange to the next: most sends repeat the lines of the one
// before, so the list is built again only when they change.
#pragma once

#include <curl/curl.h>

#include <memory>

#include "HttpExchange.h"
#include "curlsupport/CurlHandles.h"

namespace RESTClient::transport {

class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  // Makes the list for these lines current: the caller's lines in order,
  // then the lines that keep libcurl's own additions out of the request.
  // With `dropCredentials` (a redirect to another origin) the caller's
  // credential lines (IsCredentialName) and Host stay out.
  // `withBody`: the request carries a body. False when libcurl ran out of
  // memory (the list is then empty); may throw std::bad_alloc.
  bool Prepare(const std::shared_ptr<const HeaderLines>& lines, bool dropCredentials,
               bool withBody);

  // The current list (null for no lines); it lives until the next Prepare
  // that changes it, or until this object ends.
  curl_slist* get() const noexcept { return list_.get(); }

 private:
  using SlistPtr = curlsupport::SlistHandle;

  static bool Build(const HeaderLines& lines, bool dropCredentials, bool withBody, SlistPtr& list);

  // What the current list was built from. The lines never change once made,
  // so the same pointer means the same lines.
  std::shared_ptr<const HeaderLines> lines_;
  bool dropCredentials_ = false;
  bool withBody_ = false;
  bool built_ = false;
  SlistPtr list_;
};

}  // namespace RESTClient::transport
