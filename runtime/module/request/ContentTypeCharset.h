// The charset that a Content-Type value names.
#pragma once

#include <string_view>

#include "module/HostMemory.h"

namespace RESTClient {

// Reads the `charset` parameter (RFC 9110 section 8.3; name in any ASCII
// case, no blanks around '=', the value plain or a quoted-string) and sets
// `charset` to its value with ASCII letters upper-cased, the form in which
// the converter is handed the name. Repeated Content-Type fields, joined by
// ", ", are read as browsers read them: of the media types in order, one of
// another type than the one before it sets the charset to its own (or none);
// one of the same type that names none keeps the earlier charset. An empty
// value (`charset=`, `charset=""`) makes `charset` empty, which its callers
// take for no charset named; when no charset parameter results, `charset`
// keeps what it held.
void ExtractCharset(std::u16string_view contentType, HostString& charset);

}  // namespace RESTClient
