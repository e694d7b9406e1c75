#include "curlsupport/CurlTrace.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>
#include <string>
#include <string_view>

namespace RESTClient::curlsupport {

namespace {

struct Slots {
  int trace = -1;  // of an SSL_CTX: the CurlTrace of its connection
  int told = -1;   // of an SSL: set once its handshake was told
};

const Slots& ExtraDataSlots() noexcept {
  static Slots slots;
  static std::once_flag once;
  std::call_once(once, [] {
    slots.trace = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    slots.told = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  });
  return slots;
}

// Whether the handshake of `ssl` is yet to be told; marks it told.
bool FirstTelling(const SSL* ssl) noexcept {
  const int slot = ExtraDataSlots().told;
  if (slot < 0 || SSL_get_ex_data(ssl, slot) != nullptr) return false;
  // OpenSSL hands the callbacks a const SSL that is its own to change.
  static char told;
  return SSL_set_ex_data(const_cast<SSL*>(ssl), slot, &told) == 1;
}

const CurlTrace* TraceOf(const SSL* ssl) noexcept {
  const int slot = ExtraDataSlots().trace;
  if (ssl == nullptr || slot < 0) return nullptr;
  return static_cast<const CurlTrace*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), slot));
}

std::string VersionAndCipher(const SSL* ssl) {
  std::string text = SSL_get_version(ssl);
  if (const SSL_CIPHER* cipher = SSL_get_current_cipher(ssl)) {
    text.append(" ").append(SSL_CIPHER_get_name(cipher));
  }
  return text;
}

// RFC 2253 without escaping of UTF-8: "CN=name,O=maker".
std::string NameText(const X509_NAME* name) {
  if (name == nullptr) return "";
  BIO* bio = BIO_new(BIO_s_mem());
  if (bio == nullptr) return "";
  X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string text(data, size > 0 ? static_cast<size_t>(size) : 0);
  BIO_free(bio);
  return text;
}

// Verification's verdict on each certificate of the chain, left unchanged;
// the first refusal is told with the certificate it refused.
int OnVerify(int preverified, X509_STORE_CTX* store) noexcept {
  if (preverified == 1) return preverified;
  const auto* ssl = static_cast<const SSL*>(
      X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  const CurlTrace* self = TraceOf(ssl);
  if (self == nullptr || !FirstTelling(ssl)) return preverified;
  try {
    const trace::TraceFile& file = self->file();
    file.Append(trace::kTlsFact, VersionAndCipher(ssl));
    file.Append(trace::kCertificateRefusedFact,
                X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
    const X509* certificate = X509_STORE_CTX_get_current_cert(store);
    if (certificate != nullptr) {
      file.Append(trace::kCertificateSubjectFact, NameText(X509_get_subject_name(certificate)));
      file.Append(trace::kCertificateIssuerFact, NameText(X509_get_issuer_name(certificate)));
    }
  } catch (...) {
    // Without memory the facts are lost; verification is unchanged.
  }
  return preverified;
}

// A handshake that ended; a TLS 1.3 session ticket after it ends one again.
void OnHandshakeState(const SSL* ssl, int where, int) noexcept {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  const CurlTrace* self = TraceOf(ssl);
  if (self == nullptr || !FirstTelling(ssl)) return;
  try {
    self->file().Append(trace::kTlsFact, VersionAndCipher(ssl));
  } catch (...) {
  }
}

// Called by libcurl for the SSL_CTX of each new TLS connection, after it set
// it up (verification included).
CURLcode OnSslContext(CURL*, void* context, void* self) noexcept {
  auto* ctx = static_cast<SSL_CTX*>(context);
  const int slot = ExtraDataSlots().trace;
  if (slot < 0 || SSL_CTX_set_ex_data(ctx, slot, self) != 1) return CURLE_OK;
  SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), &OnVerify);
  SSL_CTX_set_info_callback(ctx, &OnHandshakeState);
  return CURLE_OK;
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) noexcept {
  if (type == CURLINFO_TEXT) static_cast<const CurlTrace*>(self)->OnLibraryText(data, size);
  return 0;
}

}  // namespace

void CurlTrace::OnLibraryText(const char* text, size_t size) const noexcept {
  // "Uses proxy env variable http_proxy == 'http://proxy:3128'\n", and the
  // same for no_proxy whenever it is set.
  constexpr std::string_view kProxyNote = "Uses proxy env variable ";
  constexpr std::string_view kIs = " == '";
  std::string_view line(text, size);
  if (line.substr(0, kProxyNote.size()) != kProxyNote) return;
  line.remove_prefix(kProxyNote.size());
  const size_t is = line.find(kIs);
  const size_t end = line.rfind('\'');
  if (is == std::string_view::npos || end == std::string_view::npos || end < is + kIs.size()) {
    return;
  }
  try {
    const std::string variable(line.substr(0, is));
    const std::string_view value = line.substr(is + kIs.size(), end - is - kIs.size());
    if (variable == "no_proxy" || variable == "NO_PROXY") {
      file_.Append(trace::kNoProxyFact, variable + " " + std::string(value));
    } else {
      file_.Append(trace::kProxyFact, variable + " " + trace::MaskedUrl(value));
    }
  } catch (...) {
  }
}

CURLcode CurlTrace::Attach(CURL* handle) noexcept {
  if (!enabled()) return CURLE_OK;
  CURLcode rc = curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &OnDebug);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
  // Only libcurl built on OpenSSL hands over an SSL_CTX; another TLS library
  // refuses the option, and the TLS facts are not told.
  const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
  if (rc == CURLE_OK && version != nullptr && version->ssl_version != nullptr &&
      std::string_view(version->ssl_version).substr(0, 7) == "OpenSSL") {
    if (curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext) == CURLE_OK) {
      curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
  }
  return rc;
}

}  // namespace RESTClient::curlsupport
