/*
 * Refuses both options on Windows, and does nothing when neither is given. When both are given,
 * the message names --cacert.
 */
#include "CommandFailure.h"
#include "TrustedCertificates.h"

namespace RESTClient::host {

void TrustGivenCertificates(const RequestOptions& options) {
  if (!options.caFile && !options.caDirectory) return;
  throw UsageError(std::string(options.caFile ? "--cacert" : "--capath") +
                   " is not available on Windows: the transport (WinHTTP) trusts the "
                   "certificates of the system's store only; add the CA there (certutil "
                   "-addstore Root FILE)");
}

}  // namespace RESTClient::host
