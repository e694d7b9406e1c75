// Editing of the request headers, which live in the transport: to replace
// or remove one line the editor reads the whole block, cuts the line out,
// empties the transport's headers and puts the rest back (nothing is
// rewritten when the edit would not change the block). It holds nothing of
// its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "module/HostMemory.h"
#include "module/components/IHttpClient.h"
#include "restclient/WideString.h"

namespace RESTClient {

class HeaderEditor {
 public:
  explicit HeaderEditor(IHttpClient& transport) noexcept : transport_(transport) {}

  // The request header block as the transport holds it now; empty when none.
  HostString CopyBlock();
  // Puts `block` back as the whole set of request headers.
  void Replace(const HostString& block);
  // Cuts the first line of `block` whose field name is `name`; false when
  // there is none. `block` may be the transport's own text (ViewBlock).
  bool CutLine(std::u16string_view block, std::u16string_view name);
  // Takes the place of the line `name` with `value` (blanks trimmed, not
  // empty); the line stays when the transport refuses the new one.
  int32_t ReplaceLine(const WideString& name, const WideString& value);
  // Replaces the Authorization line with "Bearer " + token; leaves the
  // headers alone when that would give the block they are.
  void SetBearerAuthorization(std::u16string_view token);
  // Cuts the Authorization line, if there is one.
  void RemoveAuthorization();

 private:
  // The transport's own text of the block, valid until its next operation.
  std::u16string_view ViewBlock();
  bool EndsWithBearerAuthorization(std::u16string_view token);

  IHttpClient& transport_;
};

}  // namespace RESTClient
