// Who is asking at the token endpoint (RFC 6749 2.3): a confidential client
// by HTTP Basic or by client_id and client_secret in the body, a public
// client by client_id alone. One method per request.
#pragma once

#include <string>

#include "FormBody.h"
#include "HttpMessage.h"
#include "Settings.h"

namespace RESTClient::sampleserver {

struct ClientCheck {
  const ClientSettings* client = nullptr;  // set when the client is known and authenticated
  std::string error;                       // "invalid_request" or "invalid_client" otherwise
  std::string description;
  bool authorizationHeaderUsed = false;  // then invalid_client is a 401 with a Basic challenge
};

// Basic credentials are base64 of the form-encoded id, ':', and the
// form-encoded secret (RFC 6749 2.3.1).
ClientCheck AuthenticateClient(const Request& request, const FormFields& fields,
                               const Settings& settings);

}  // namespace RESTClient::sampleserver
