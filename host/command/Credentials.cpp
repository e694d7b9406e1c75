#include "Credentials.h"

#include "CommandFailure.h"
#include "CredentialHeaders.h"
#include "Diagnostics.h"
#include "Quoted.h"
#include "SecretFile.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

std::optional<std::u16string> FromFileOrVariable(const std::optional<std::string>& file,
                                                 const char* option, const char* variable,
                                                 const Environment& environment) {
  if (file) return ReadSecretFile(*file, option);
  return SecretFromEnvironment(variable, environment(variable));
}

void LoadTokenSecrets(const TokenOptions& token, const Environment& environment,
                      Credentials& credentials) {
  if (token.clientId) {
    credentials.clientSecret = FromFileOrVariable(token.clientSecretFile, "--client-secret-file",
                                                  kClientSecretVariable, environment);
  }
  switch (token.grantType) {
    case GrantType::kClientCredentials:
      if (!credentials.clientSecret) {
        throw UsageError(std::string("the client_credentials grant needs a client secret: "
                                     "--client-secret-file F or ") +
                         kClientSecretVariable);
      }
      break;
    case GrantType::kPassword:
      credentials.password =
          FromFileOrVariable(token.passwordFile, "--password-file", kPasswordVariable, environment);
      if (!credentials.password) {
        throw UsageError(
            std::string("the password grant needs the password: --password-file F or ") +
            kPasswordVariable);
      }
      break;
  }
}

bool HasAuthorizationHeader(const RequestOptions& options) {
  for (const HeaderArgument& header : options.headers) {
    if (IsAuthorizationHeader(Utf8FromUtf16(header.name))) return true;
  }
  return false;
}

void LoadBearerToken(const RequestOptions& options, const Environment& environment,
                     Credentials& credentials) {
  if (options.bearer.file) {
    credentials.bearerToken = ReadSecretFile(*options.bearer.file, "--bearer-file");
    credentials.bearerSource = "--bearer-file " + Quoted(*options.bearer.file);
  } else if (options.bearer.token) {
    ReportWarning(std::string("--bearer shows the token to every user of this machine (in the "
                              "process list); give it with --bearer-file F or ") +
                  kBearerTokenVariable);
    credentials.bearerToken = options.bearer.token;
    credentials.bearerSource = "--bearer";
  } else if (!options.token && options.output != OutputMode::kToken &&
             !HasAuthorizationHeader(options)) {
    credentials.bearerToken =
        SecretFromEnvironment(kBearerTokenVariable, environment(kBearerTokenVariable));
    credentials.bearerSource = kBearerTokenVariable;
  }
}

}  // namespace

Credentials LoadCredentials(const RequestOptions& options, const Environment& environment) {
  Credentials credentials;
  if (options.token) LoadTokenSecrets(*options.token, environment, credentials);
  LoadBearerToken(options, environment, credentials);
  return credentials;
}

}  // namespace RESTClient::host
