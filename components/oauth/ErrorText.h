// The error text of an error answer (RFC 6749 5.2): the "error" code, and
// ": " with the "error_description" when there is one. The text is for
// people and for the module, which looks for codes such as
// "invalid_grant" in it; so a registered error code stays as it is, while
// every other part has the request's secrets replaced (SecretRedaction.h)
// and control characters replaced by U+FFFD (a text that is printed must
// not carry terminal controls).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SecretRedaction.h"

namespace RESTClient::oauth {

// RFC 6749 4.1.2.1 and 5.2, RFC 6750 3.1, RFC 8628 3.5, RFC 8693 2.2.2:
// the codes that are no secret of anyone's.
bool IsRegisteredErrorCode(std::string_view code) noexcept;

// UTF-8 in, UTF-8 out. May throw std::bad_alloc.
std::string ComposeErrorText(std::string_view code, std::optional<std::string_view> description,
                             const SecretTexts& secrets);

}  // namespace RESTClient::oauth
