#include "WinHttpSession.h"

#include <utility>

#include "restclient/TlsMinimum.h"
#include "text/Utf8Decode.h"

namespace RESTClient::transport {

namespace {

// Connection handles kept for this many origins; the oldest goes first.
constexpr size_t kMostOrigins = 8;

// The TLS versions at or above a minimum. WinHTTP before Windows 11 refuses
// the TLS 1.3 flag: `withTls13` false leaves it out.
DWORD SecureProtocolsFrom(int32_t minimum, bool withTls13) noexcept {
  DWORD protocols = withTls13 ? WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 : 0;
  switch (minimum) {
    case kTlsMinimum10:
      protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1;
      [[fallthrough]];
    case kTlsMinimum11:
      protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1;
      [[fallthrough]];
    case kTlsMinimumDefault:
    case kTlsMinimum12:
      protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
      break;
    default:  // kTlsMinimum13
      break;
  }
  return protocols;
}

bool SetSecureProtocols(HINTERNET session, int32_t minimum) noexcept {
  DWORD protocols = SecureProtocolsFrom(minimum, true);
  if (WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    return true;
  }
  if (minimum == kTlsMinimum13) return false;
  protocols = SecureProtocolsFrom(minimum, false);
  return WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
}

}  // namespace

bool WinHttpSession::Open() noexcept {
  return Reopen(kTlsMinimumDefault);
}

bool WinHttpSession::Reopen(int32_t tlsMinimum) noexcept {
  connections_.clear();
  session_.reset();
  // No agent: the caller's lines carry User-Agent. The system's proxy
  // settings for WinHTTP apply.
  WinHttpHandle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (session == nullptr) return false;
  if (!SetSecureProtocols(session.get(), tlsMinimum)) {
    SetLastError(ERROR_WINHTTP_SECURE_FAILURE);
    return false;
  }
  session_ = std::move(session);
  tlsMinimum_ = tlsMinimum;
  return true;
}

HINTERNET WinHttpSession::ConnectionTo(const HttpUrlParts& url, int32_t tlsMinimum) {
  if (session_ == nullptr || tlsMinimum != tlsMinimum_) {
    if (!Reopen(tlsMinimum)) return nullptr;
  }
  for (const Connection& connection : connections_) {
    if (connection.port == url.port && connection.host == url.host) return connection.handle.get();
  }
  // An IPv6 address in its brackets, as WinHTTP then writes it into Host.
  std::u16string host = url.ipv6 ? u"[" : u"";
  text::AppendUtf16FromUtf8(url.host, text::IllFormed::kReplace, host);
  if (url.ipv6) host += u']';
  WinHttpHandle handle(
      WinHttpConnect(session_.get(), reinterpret_cast<const wchar_t*>(host.c_str()), url.port, 0));
  if (handle == nullptr) return nullptr;
  if (connections_.size() == kMostOrigins) connections_.erase(connections_.begin());
  connections_.push_back(Connection{url.host, url.port, std::move(handle)});
  return connections_.back().handle.get();
}

}  // namespace RESTClient::transport
