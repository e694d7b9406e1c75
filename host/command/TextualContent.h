// Which response bodies restclient decodes and prints as text: those whose
// Content-Type names text. Textual are text/*, JSON and XML (also any
// +json, +xml or +yaml type, such as application/problem+json or
// image/svg+xml), YAML, JavaScript, ndjson, CSV, SQL, GraphQL and
// application/x-www-form-urlencoded; no Content-Type at all counts as text,
// as it always did. Any other type (application/octet-stream, image/png, a
// value that names no type) is binary: its bytes go out as they are.
#pragma once

#include <string_view>

namespace RESTClient::host {

// `value` is the Content-Type header's value, parameters and all.
bool IsTextualContentType(std::u16string_view value);

}  // namespace RESTClient::host
