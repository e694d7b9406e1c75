// The caller's header lines of a request as WinHttpAddRequestHeaders takes
// them: one UTF-16 block of "Name: value" lines ("Name:" for an empty value)
// joined by CR LF, kept from send to send while the lines stay the same.
// WinHTTP writes them to the wire as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "HttpExchange.h"

namespace RESTClient::transport {

class WinHttpRequestLines {
 public:
  // The block for these lines; with `dropCredentials` (a redirect to another
  // origin) the lines that StaysWithTheFirstOrigin names stay out. Valid
  // until the next call. May throw std::bad_alloc.
  const std::u16string& Prepare(const std::shared_ptr<const HeaderLines>& lines,
                                bool dropCredentials);

  // Whether the lines of the last Prepare name `name` (ASCII case-insensitive).
  bool Names(std::string_view name) const noexcept;

 private:
  std::shared_ptr<const HeaderLines> lines_;
  bool dropCredentials_ = false;
  bool built_ = false;
  std::u16string block_;
};

}  // namespace RESTClient::transport
