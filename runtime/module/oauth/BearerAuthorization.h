// The client's own bearer token, set by the host: a copy of it, put into
// the request headers as "Authorization: Bearer <token>".
#pragma once

#include <cstdint>

#include "module/HostMemory.h"
#include "module/request/HeaderEditor.h"

namespace RESTClient {

class BearerAuthorization {
 public:
  // Takes `token` as the client's token and into the headers; an empty or
  // null token removes the Authorization line and answers
  // `emptyTokenStatus`. -1 for a token that may not go into a header line.
  int32_t Store(HeaderEditor headers, const char16_t* token, int32_t emptyTokenStatus) noexcept;
  // Drops the copy; the headers stay as they are.
  void Forget() noexcept { token_.reset(); }
  bool IsSet() const noexcept { return token_ != nullptr; }
  // Puts the client's own token back in force (after a token obtained for
  // a token request), or none when it has none.
  void PutBack(HeaderEditor headers);

 private:
  HostBlock<char16_t> token_;
};

}  // namespace RESTClient
