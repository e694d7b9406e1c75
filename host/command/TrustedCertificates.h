// --cacert and --capath: the certificates that verify the server and the
// token endpoint, for servers signed by a private CA. Verification itself
// stays on. With libcurl the options set SSL_CERT_FILE and SSL_CERT_DIR
// for the components loaded after them (they read them as OpenSSL's own
// programs do); on Windows the transport, WinHTTP, verifies against the
// system's certificate store only, so the options are refused there.
#pragma once

#include "CommandLine.h"

namespace RESTClient::host {

// Throws CommandFailure (exit code 2), before anything is loaded or sent,
// when a file or folder named does not exist or is of the other kind, or
// on Windows when either option is given.
void TrustGivenCertificates(const RequestOptions& options);

}  // namespace RESTClient::host
