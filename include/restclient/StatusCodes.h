// Status codes of the IRestClient operations. 1 is success, small negative
// numbers are the module's own failures; any other value is an HTTP status
// or a component's result handed on unchanged: the transport's
// (TransportFailure.h, -100 ...), the data-bound object component's
// (GridletStatus.h, -300 ...) and the OAuth component's (OAuthFailure.h,
// -400 ...). The compression component's results never reach a host: the
// module reports them as -7, -16 and -17. Never renumber a code.
#pragma once

#include <cstdint>

namespace RESTClient {

// The operation succeeded.
inline constexpr int32_t kStatusSuccess = 1;
// Nothing to report: no transport (GetResponseStatusCode only).
inline constexpr int32_t kStatusNothing = 0;
// No transport, or the operation cannot be carried out.
inline constexpr int32_t kStatusFailed = -1;
// No access token could be obtained for a token request.
inline constexpr int32_t kStatusNoAccessToken = -5;
// A submission got no text to send, or no export interface could be made.
inline constexpr int32_t kStatusNoExportText = -6;
// A response announced as gzip-coded cannot be decompressed: a member is
// corrupt or cut short, or bytes other than zero padding follow a member.
inline constexpr int32_t kStatusDecompressionFailed = -7;
// The server answered 401 while a bearer token is set.
inline constexpr int32_t kStatusUnauthorized = -10;
// The authorization server's error names invalid_grant.
inline constexpr int32_t kStatusInvalidGrant = -12;
// The authorization server's error names invalid_scope.
inline constexpr int32_t kStatusInvalidScope = -13;
// A body cannot be converted between its charset and UTF-16.
inline constexpr int32_t kStatusConversionFailed = -14;
// The converter knows no charset by that name. (Bytes that are invalid in a
// charset are skipped, not refused.)
inline constexpr int32_t kStatusInvalidCharset = -15;
// A gzip-coded response decodes to more than the client's gzip output limit
// (256 MiB unless set, see GzipOutputLimit.h); decoding stopped there.
inline constexpr int32_t kStatusGzipOutputTooLarge = -16;
// A gzip-coded response decodes to more than 64 MiB and more than 100 times
// its own size (a decompression bomb); decoding stopped there.
inline constexpr int32_t kStatusGzipExpansionTooLarge = -17;

}  // namespace RESTClient
