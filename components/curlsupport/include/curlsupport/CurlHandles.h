// Owners of libcurl's easy handles and header lists.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace RESTClient::curlsupport {

struct EasyCleanup {
  void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct SlistCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using SlistHandle = std::unique_ptr<curl_slist, SlistCleanup>;

}  // namespace RESTClient::curlsupport
