// The command line of restclient, checked and turned into UTF-16 where the
// module takes text. Secrets are never on it: only the names of the files
// that hold them (Credentials.h reads them and the environment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::host {

struct HeaderArgument {
  std::string written;  // the argument as given, for messages (see ShownHeader)
  std::u16string name;
  std::u16string value;
  bool replace = false;  // --replace-header: replaces the lines of that name
};

// -d TEXT, -d @FILE, or -d @- for standard input; --data-binary takes the
// same forms and sends the bytes as they are.
struct BodyArgument {
  enum class Kind { kText, kFile, kStandardInput };
  Kind kind = Kind::kText;
  bool binary = false;  // --data-binary
  std::u16string text;  // kText of -d
  std::string bytes;    // kText of --data-binary
  std::string path;     // kFile, as given
};

// The grants that the command line can describe completely.
enum class GrantType { kClientCredentials, kPassword };

// --token-url and what goes with it: the token request of the run.
struct TokenOptions {
  std::u16string tokenUrl;
  GrantType grantType = GrantType::kClientCredentials;
  std::optional<std::u16string> clientId;
  std::optional<std::string> clientSecretFile;
  std::optional<std::u16string> userName;
  std::optional<std::string> passwordFile;
  std::optional<std::u16string> scope;
  std::optional<int32_t> clientAuthentication;  // kClientAuthentication...
};

// Where the client's own bearer token comes from, other than the
// environment.
struct BearerOptions {
  std::optional<std::string> file;      // --bearer-file
  std::optional<std::u16string> token;  // --bearer, visible to every user of the machine
};

// HTTP Basic: -u USER[:PASSWORD], or --user without --token-url. The
// password comes from after the ':', --password-file, RESTCLIENT_PASSWORD
// or the terminal (Credentials.h).
struct BasicOptions {
  std::string option;                       // "-u" or "--user", for messages
  std::string user;                         // UTF-8, no ':' or control character
  std::optional<std::string> password;      // after the ':', visible to every user of the machine
  std::optional<std::string> passwordFile;  // --password-file
};

// What the run prints.
enum class OutputMode {
  kResponse,  // the body text, with -i the status line and headers before it
  kToken,     // --token: a fresh access token, nothing else is sent
  kTable,     // --table: the retrieved rows as an aligned table
  kJson,      // --json: the retrieved rows as JSON
};

// How the response body becomes the text that is printed.
enum class BodyReading {
  kContentType,  // in the charset of the response's Content-Type (the send's own decoding)
  kEncoding,     // --text-as: in the encoding given, whatever Content-Type says
  kDetect,       // --detect: in the encoding its first bytes reveal, else UTF-8
};

struct RequestOptions {
  OutputMode output = OutputMode::kResponse;
  std::u16string method;  // -X, else POST with a body, GET without
  bool methodGiven = false;
  std::u16string url;                   // empty for --token
  std::vector<HeaderArgument> headers;  // in the order given
  std::optional<BodyArgument> body;
  std::optional<std::string> submitFile;  // --submit: a table's JSON, posted as a submission
  bool includeHeaders = false;            // -i
  bool verbose = false;                   // -v: what is sent and received, on stderr
  bool silent = false;                    // -s: no warnings or errors on stderr
  bool showErrors = false;                // -S: with -s, the errors still
  BodyReading bodyReading = BodyReading::kContentType;
  int32_t textEncoding = 0;                      // --text-as, a TextEncoding number
  std::optional<std::string> outputFile;         // -o: the body's bytes go there
  std::optional<int32_t> timeoutSeconds;         // --timeout, rounded up to whole seconds
  std::optional<int32_t> connectTimeoutSeconds;  // --connect-timeout, the same
  int32_t repeat = 1;                            // --repeat: retrievals of --table/--json
  std::optional<int32_t> tlsMinimum;             // --tls-min, as the transport numbers it
  std::optional<std::string> tlsMinimumName;     // "1.0" ...
  std::optional<std::string> caFile;             // --cacert: trusted certificates (PEM)
  std::optional<std::string> caDirectory;        // --capath: a folder of hashed certificates
  std::optional<std::string> modulePath;         // --module
  std::optional<TokenOptions> token;             // with --token-url
  BearerOptions bearer;
  std::optional<BasicOptions> basic;  // -u
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  RequestOptions options;
};

// Throws CommandFailure (exit code 2) with a message that says what to fix.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace RESTClient::host
