/*
 * Turns the options as they were read into a finished CommandLine, or throws for the first rule
 * they break. The output mode is settled first, because it decides which request options are
 * allowed. Then --user and --password-file are assigned to HTTP Basic or to the token request, and
 * the checks on the token options, the source of authorization and the body's charset work on that
 * result. The steps share one GivenOptions, which the first and third of them change; its contents
 * move into the result only after the last check.
 */
#include "OptionRules.h"

#include <algorithm>
#include <string_view>

#include "ArgumentText.h"
#include "CredentialHeaders.h"
#include "OptionValues.h"
#include "RequestCharset.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

constexpr const char* kSecretSources = "--client-secret-file F or RESTCLIENT_CLIENT_SECRET";

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Asked only when a body or a file to submit is present; with neither it would answer "-d".
std::string BodyOptionName(const RequestOptions& options) {
  if (options.submitFile) return "--submit";
  return options.body && options.body->binary ? "--data-binary" : "-d";
}

// Whatever is not --token or --table counts as --json, so the caller must pass only names of
// modes.
OutputMode ModeNamed(std::string_view name) {
  if (name == "--token") return OutputMode::kToken;
  if (name == "--table") return OutputMode::kTable;
  return OutputMode::kJson;
}

// Each mode is compared with the first one, so --json twice passes, while --json with --table is
// refused. With no mode given, the output keeps the value it came with.
void SetOutputMode(GivenOptions& given) {
  for (const std::string& mode : given.modes) {
    if (mode != given.modes.front()) {
      throw UsageWithHelp(given.modes.front() + " and " + mode + " do not go together; give one");
    }
  }
  if (!given.modes.empty()) given.line.options.output = ModeNamed(given.modes.front());
}

// What the chosen output allows of the request's options.
void CheckOutputMode(const GivenOptions& given) {
  const RequestOptions& options = given.line.options;
  switch (options.output) {
    case OutputMode::kToken:
      if (!given.tokenUrlGiven) {
        throw UsageWithHelp("--token needs --token-url (the URL of the token endpoint)");
      }
      if (given.haveUrl) {
        throw UsageWithHelp("--token sends the token request only; leave out the URL");
      }
      if (!given.requestOptions.empty()) {
        throw UsageWithHelp("--token sends the token request only; " +
                            given.requestOptions.front() + " does not go with it");
      }
      // Returns past the checks after the switch, since the last of them demands the URL that this
      // mode forbids.
      return;
    case OutputMode::kTable:
    case OutputMode::kJson: {
      const std::string mode = options.output == OutputMode::kTable ? "--table" : "--json";
      if (options.body || options.submitFile) {
        throw UsageWithHelp(mode + " retrieves the URL with GET; " + BodyOptionName(options) +
                            " does not go with it");
      }
      // An explicit -X GET names what the mode does anyway, so it passes.
      if (options.methodGiven && options.method != u"GET") {
        throw UsageWithHelp(mode + " retrieves the URL with GET; -X " +
                            Utf8FromUtf16(options.method) + " does not go with it");
      }
      if (options.includeHeaders) {
        throw UsageWithHelp(mode + " prints the table only; -i does not go with it");
      }
      if (!given.bodyOutputs.empty()) {
        throw UsageWithHelp(mode + " prints the table only; " + given.bodyOutputs.front() +
                            " does not go with it");
      }
      break;
    }
    case OutputMode::kResponse:
      if (given.bodyOutputs.size() > 1) {
        throw UsageWithHelp(given.bodyOutputs[0] + " and " + given.bodyOutputs[1] +
                            " do not go together; give one");
      }
      // Comes before the check of --submit, so --submit with -X HEAD gets this message and not the
      // one about POST.
      if ((options.body || options.submitFile) && options.methodGiven &&
          options.method == u"HEAD") {
        throw UsageWithHelp("-X HEAD asks for the head alone and sends no body; " +
                            BodyOptionName(options) + " does not go with it");
      }
      if (options.submitFile && options.methodGiven && options.method != u"POST") {
        throw UsageWithHelp("--submit posts the table (a submission is a POST); -X " +
                            Utf8FromUtf16(options.method) + " does not go with it");
      }
      break;
  }
  // A count of 1 is a single retrieval, so it passes with a plain response too.
  if (options.repeat != 1 && options.output != OutputMode::kTable &&
      options.output != OutputMode::kJson) {
    throw UsageWithHelp("--repeat goes with --table or --json: it repeats the retrieval");
  }
  if (!given.haveUrl) {
    throw UsageWithHelp("no URL given; for example: restclient -i http://127.0.0.1:8080/hello");
  }
}

// --user is the password grant's user with --token-url, else the long
// spelling of -u (HTTP Basic); --password-file gives the password of
// either.
void ResolveUserOptions(GivenOptions& given) {
  if (given.tokenUrlGiven) {
    if (given.basic) {
      throw UsageWithHelp(
          "-u (HTTP Basic) and --token-url both authorize the request; give one (the password "
          "grant takes --user NAME)");
    }
    // The name stays in tokenOptions as well, where CheckTokenOptions finds it and refuses it for
    // a grant other than password.
    if (given.userArgument) given.token.userName = Utf16Argument("--user", *given.userArgument);
    return;
  }
  if (given.userArgument) {
    if (given.basic) throw UsageWithHelp("-u and --user both give the user; give one");
    // From here on --user is treated as -u. This has to come before the password file is looked
    // at, so that --user NAME with --password-file finds its user.
    given.basic = ParseBasicUser("--user", *given.userArgument);
  }
  if (given.token.passwordFile) {
    if (!given.basic) {
      throw UsageWithHelp(
          "--password-file needs -u USER (HTTP Basic), or --token-url with --grant-type password");
    }
    if (given.basic->password) {
      throw UsageWithHelp(given.basic->option +
                          " USER:PASSWORD and --password-file both give the password; give one");
    }
    given.basic->passwordFile = given.token.passwordFile;
  }
  // Both names now belong to HTTP Basic. Left in the list, they would make CheckTokenOptions ask
  // for --token-url: of --user and --client-id only --client-id remains, and the message names
  // that one.
  std::erase(given.tokenOptions, "--user");
  std::erase(given.tokenOptions, "--password-file");
}

// The token request's options need --token-url, and each grant its values.
// The secrets themselves are read later (Credentials.h).
void CheckTokenOptions(const GivenOptions& given) {
  if (!given.tokenUrlGiven) {
    if (!given.tokenOptions.empty()) {
      throw UsageWithHelp(given.tokenOptions.front() +
                          " needs --token-url (the URL of the token endpoint)");
    }
    return;
  }
  const TokenOptions& token = given.token;
  if (token.clientSecretFile && !token.clientId) {
    throw UsageWithHelp("--client-secret-file needs --client-id");
  }
  // The password grant does without a client ID, so it returns before the check that demands one;
  // the rule above, that a secret file needs an ID, holds for both grants.
  if (token.grantType == GrantType::kPassword) {
    if (!token.userName) throw UsageWithHelp("the password grant needs --user NAME");
    return;
  }
  for (const char* passwordOnly : {"--user", "--password-file"}) {
    // The list is searched, not the parsed values, so the message can name the very option that
    // was given.
    if (Has(given.tokenOptions, passwordOnly)) {
      throw UsageWithHelp(std::string(passwordOnly) + " goes with --grant-type password");
    }
  }
  if (!token.clientId) {
    throw UsageWithHelp(std::string("the client_credentials grant needs --client-id ID and a "
                                    "client secret (") +
                        kSecretSources + ")");
  }
}

// The first matching header, or null. The pointer leads into options.headers, so it holds only
// while that vector is unchanged.
const HeaderArgument* AuthorizationHeader(const RequestOptions& options) {
  for (const HeaderArgument& header : options.headers) {
    if (IsAuthorizationHeader(Utf8FromUtf16(header.name))) return &header;
  }
  return nullptr;
}

// One source of authorization: a bearer token, a token request, HTTP
// Basic or an Authorization header.
void CheckAuthorization(const GivenOptions& given) {
  // Relies on ResolveUserOptions having run: given.basic then also stands for a --user without
  // --token-url, and -u together with --token-url has already been refused.
  const BearerOptions& bearer = given.line.options.bearer;
  if (bearer.file && bearer.token) {
    throw UsageWithHelp("--bearer and --bearer-file do not go together; give one");
  }
  const char* bearerOption = bearer.file ? "--bearer-file" : bearer.token ? "--bearer" : nullptr;
  if (bearerOption != nullptr && given.tokenUrlGiven) {
    throw UsageWithHelp(std::string(bearerOption) +
                        " and --token-url both authorize the request; give one");
  }
  if (bearerOption != nullptr && given.basic) {
    throw UsageWithHelp(given.basic->option + " and " + bearerOption +
                        " both set the Authorization header; give one");
  }
  const HeaderArgument* header = AuthorizationHeader(given.line.options);
  // At most one of the three sources is left by now, so the order of this chain decides nothing.
  // An empty string means that there is none, and an Authorization header may then stand alone.
  const std::string other = given.tokenUrlGiven       ? "--token-url"
                            : bearerOption != nullptr ? bearerOption
                            : given.basic             ? given.basic->option
                                                      : "";
  if (header != nullptr && !other.empty()) {
    throw UsageWithHelp(ShownHeaderOption(*header) + " and " + other +
                        " both set the Authorization header; give one");
  }
}

// The token-authorized send takes its body as UTF-8 text only.
void CheckTokenBodyCharset(const GivenOptions& given) {
  const RequestOptions& options = given.line.options;
  // Only a text body sent with a token is held to this rule; a binary one passes whatever charset
  // its header names.
  if (!given.tokenUrlGiven || !options.body || options.body->binary) return;
  for (const HeaderArgument& header : options.headers) {
    const std::optional<std::string> charset = ContentTypeCharset(header.name, header.value);
    // A header that yields no charset passes. With "Content-Type: text/plain; charset=iso-8859-1"
    // the run ends here, before anything is sent under a label that does not fit its bytes.
    if (charset && !IsUtf8CharsetName(*charset)) {
      throw UsageWithHelp("with --token-url the body goes out as UTF-8, but " +
                          ShownHeaderOption(header) +
                          " names another charset; name charset=utf-8, or none");
    }
  }
}

}  // namespace

CommandLine FinishCommandLine(GivenOptions given) {
  SetOutputMode(given);
  CheckOutputMode(given);
  // Must come before the next two checks, which read the token options and given.basic as this
  // step leaves them.
  ResolveUserOptions(given);
  CheckTokenOptions(given);
  CheckAuthorization(given);
  CheckTokenBodyCharset(given);
  RequestOptions& options = given.line.options;
  // Moved only now, because the checks above still read given.token and given.basic. Without
  // --token-url the token options are dropped, and options.token stays as it was.
  if (given.tokenUrlGiven) options.token = std::move(given.token);
  options.basic = std::move(given.basic);
  // A method that was given is kept. Otherwise -d or --submit makes the request a POST, and a bare
  // URL makes it a GET.
  if (options.method.empty())
    options.method = options.body || options.submitFile ? u"POST" : u"GET";
  // A member of a parameter is not moved implicitly on return; without std::move the whole command
  // line would be copied.
  return std::move(given.line);
}

}  // namespace RESTClient::host
