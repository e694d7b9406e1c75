/*
 * Collects the secrets of a run into one Credentials. LoadCredentials first loads what the token
 * request needs, then HTTP Basic, then the bearer token, and the first missing or conflicting
 * secret ends it with an exception. Files are preferred to environment variables, and the terminal
 * is asked only for the Basic password, as the last resort. The environment and the terminal come
 * in as functions, so the code here touches neither directly.
 */
#include "Credentials.h"

#include "BasicCredentials.h"
#include "CommandFailure.h"
#include "CredentialHeaders.h"
#include "Diagnostics.h"
#include "Quoted.h"
#include "SecretFile.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

// When a file is named the variable is not consulted at all, not even if reading the file fails.
std::optional<std::u16string> FromFileOrVariable(const std::optional<std::string>& file,
                                                 const char* option, const char* variable,
                                                 const Environment& environment) {
  if (file) return ReadSecretFile(*file, option);
  return SecretFromEnvironment(variable, environment(variable));
}

void LoadTokenSecrets(const TokenOptions& token, const Environment& environment,
                      Credentials& credentials) {
  // Without a client id neither source is read and clientSecret stays unset. With one, a missing
  // secret is an error only for the client_credentials grant; the password grant goes on without
  // it.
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

// Whether a password of HTTP Basic is usable; the message names its source.
std::string CheckedBasicPassword(std::string password, const std::string& source) {
  if (HoldsControlCharacter(password)) throw UsageError(source + kNoControlCharacters);
  return password;
}

// Tries the sources in a fixed order and returns the password as UTF-8. The secrets read as UTF-16
// are converted back for this.
std::string BasicPassword(const BasicOptions& basic, const Environment& environment,
                          const HiddenLineReader& typed) {
  if (basic.password) {
    // "-u joe:" gives an empty password, which is used as it is: there is nothing to warn about,
    // and no other source is tried.
    if (!basic.password->empty()) {
      ReportWarning(basic.option +
                    " USER:PASSWORD shows the password to every user of this machine (in the "
                    "process list); give it with --password-file F or " +
                    kPasswordVariable + ", or leave it out to type it");
    }
    return *basic.password;
  }
  if (basic.passwordFile) {
    return CheckedBasicPassword(
        Utf8FromUtf16(ReadSecretFile(*basic.passwordFile, "--password-file")),
        "the password of --password-file " + Quoted(*basic.passwordFile));
  }
  if (const std::optional<std::u16string> fromVariable =
          SecretFromEnvironment(kPasswordVariable, environment(kPasswordVariable))) {
    return CheckedBasicPassword(Utf8FromUtf16(*fromVariable),
                                std::string("the environment variable ") + kPasswordVariable);
  }
  const std::string user = Quoted(basic.user);
  const std::optional<std::string> line = typed("Password for " + user + " (HTTP Basic): ");
  if (!line) {
    // No line means that there is no terminal, so the message lists the other ways to give the
    // password.
    throw UsageError(basic.option + " " + user +
                     " needs a password: give it with --password-file F or " + kPasswordVariable +
                     ", or run restclient on a terminal to type it");
  }
  // The conversion serves only as a test of validity; the typed bytes themselves are returned.
  if (!Utf16FromUtf8(*line)) throw UsageError("the password typed is not valid UTF-8");
  return CheckedBasicPassword(*line, "the password typed");
}

void LoadBasicAuthorization(const RequestOptions& options, const Environment& environment,
                            const HiddenLineReader& typed, Credentials& credentials) {
  if (!options.basic) return;
  // One Authorization header: the bearer token of the environment would
  // take the place of the Basic one.
  if (SecretFromEnvironment(kBearerTokenVariable, environment(kBearerTokenVariable))) {
    throw UsageError(options.basic->option + " and " + kBearerTokenVariable +
                     " both set the Authorization header; give one (unset " + kBearerTokenVariable +
                     " for this run)");
  }
  // Reached only after the conflict test, so nobody is asked to type a password for a run that is
  // then refused.
  credentials.basicAuthorization =
      BasicAuthorization(options.basic->user, BasicPassword(*options.basic, environment, typed));
}

// Settles on one source: the file, then the visible argument, then the variable. The variable is a
// default, used only when nothing else authorizes the request, while the two options are taken
// without that test.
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
  } else if (!options.token && !options.basic && options.output != OutputMode::kToken &&
             !HasAuthorizationHeader(options)) {
    credentials.bearerToken =
        SecretFromEnvironment(kBearerTokenVariable, environment(kBearerTokenVariable));
    // Set even when the variable is unset, so bearerToken, not bearerSource, tells whether there
    // is a token.
    credentials.bearerSource = kBearerTokenVariable;
  }
}

}  // namespace

Credentials LoadCredentials(const RequestOptions& options, const Environment& environment,
                            const HiddenLineReader& typed) {
  Credentials credentials;
  // Comes before HTTP Basic, so a missing secret of the grant is reported before any password
  // prompt.
  if (options.token) LoadTokenSecrets(*options.token, environment, credentials);
  LoadBasicAuthorization(options, environment, typed, credentials);
  LoadBearerToken(options, environment, credentials);
  return credentials;
}

}  // namespace RESTClient::host
