// Request header lines in the form libcurl takes them (CURLOPT_HTTPHEADER).
#pragma once

#include <string>
#include <string_view>

#include "curlsupport/CurlHandles.h"

namespace RESTClient::curlsupport {

// "Name: value"; "Name;" for an empty value, since libcurl reads "Name:" as
// "leave this header out". May throw std::bad_alloc.
void FormatHeaderLine(std::string_view name, std::string_view value, std::string& line);

// Appends a copy of `line` to the list. False when libcurl ran out of
// memory; the list is then unchanged.
bool AppendLine(SlistHandle& list, const char* line) noexcept;

}  // namespace RESTClient::curlsupport
