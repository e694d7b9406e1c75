// The head of the final response as WinHTTP received it
// (WINHTTP_QUERY_RAW_HEADERS_CRLF), read line by line with ResponseHead:
// the same status-line grammar, folding, head limits and field bytes as
// every backend. WinHTTP hands the head over as UTF-16 that it made of the
// bytes with the ANSI code page (Wine) or byte for byte; the bytes are made
// again from it.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ResponseHead.h"

namespace RESTClient::transport {

// 1 when the final head has been read whole into `head`, else
// kTransportMalformedResponse (a head that WinHTTP could not read to its
// end, e.g. cut at a NUL, is one too), kTransportResponseHeadTooLarge or
// kTransportFailed. May throw std::bad_alloc.
int32_t ReadWinHttpHead(HINTERNET request, ResponseHead& head);

// The header bytes of WinHTTP's UTF-16 head text: a unit up to U+00FF is the
// byte of that value (WinHTTP's own widening, and the ANSI code page's for
// every byte that it maps to itself), any other is what the ANSI code page
// makes of it ('?' when nothing). May throw std::bad_alloc.
void AppendHeadBytes(std::u16string_view text, std::string& out);

}  // namespace RESTClient::transport
