/*
 * Turns the arguments into a CommandLine in one pass from left to right. ParseCommandLine tries
 * each option as a flag, then as a group of short options, then as an option with a value; what is
 * no option goes to TakeUrl. The results gather in one GivenOptions: the values themselves, and
 * beside them the names of options given, for rules that span the whole command line.
 * FinishCommandLine receives it after the last argument. A function that takes its value from the
 * next argument advances the shared index `at`, so the loop does not read that value again.
 */
#include "CommandLine.h"

#include <algorithm>
#include <string_view>

#include "ArgumentText.h"
#include "LibraryFiles.h"
#include "OptionRules.h"
#include "OptionValues.h"
#include "Quoted.h"
#include "text/HttpToken.h"

namespace RESTClient::host {

namespace {

// The options that take a value, in their short and long spellings.
enum class ValueOption {
  kMethod,
  kHeader,
  kReplaceHeader,
  kBody,
  kBinaryBody,
  kSubmit,
  kOutputFile,
  kTextAs,
  kTimeout,
  kConnectTimeout,
  kRepeat,
  kTlsMinimum,
  kCaFile,
  kCaDirectory,
  kModule,
  kTokenUrl,
  kGrantType,
  kClientId,
  kClientSecretFile,
  kUser,
  kBasicUser,
  kPasswordFile,
  kScope,
  kClientAuthentication,
  kBearerFile,
  kBearer,
};

struct ValueOptionName {
  ValueOption option;
  std::string_view shortName;  // empty when there is none
  // Empty for -u, since --user is a separate option here and not its long spelling. An empty name
  // matches nothing in TakeValueOption, because the arguments that reach it begin with '-'.
  std::string_view longName;
};

// TakeValueOption walks this table from the top and stops at the first match. --data cannot
// swallow --data-binary, because a long name must match whole or be followed directly by '='. A
// new option needs a row here and a case in ApplyRequestOption or ApplyTokenOption.
constexpr ValueOptionName kValueOptions[] = {
    {ValueOption::kMethod, "-X", "--request"},
    {ValueOption::kHeader, "-H", "--header"},
    {ValueOption::kReplaceHeader, "", "--replace-header"},
    {ValueOption::kBody, "-d", "--data"},
    {ValueOption::kBinaryBody, "", "--data-binary"},
    {ValueOption::kSubmit, "", "--submit"},
    {ValueOption::kOutputFile, "-o", "--output"},
    {ValueOption::kTextAs, "", "--text-as"},
    {ValueOption::kTimeout, "", "--timeout"},
    {ValueOption::kConnectTimeout, "", "--connect-timeout"},
    {ValueOption::kRepeat, "", "--repeat"},
    {ValueOption::kTlsMinimum, "", "--tls-min"},
    {ValueOption::kCaFile, "", "--cacert"},
    {ValueOption::kCaDirectory, "", "--capath"},
    {ValueOption::kModule, "", "--module"},
    {ValueOption::kTokenUrl, "", "--token-url"},
    {ValueOption::kGrantType, "", "--grant-type"},
    {ValueOption::kClientId, "", "--client-id"},
    {ValueOption::kClientSecretFile, "", "--client-secret-file"},
    {ValueOption::kUser, "", "--user"},
    {ValueOption::kBasicUser, "-u", ""},
    {ValueOption::kPasswordFile, "", "--password-file"},
    {ValueOption::kScope, "", "--scope"},
    {ValueOption::kClientAuthentication, "", "--client-auth"},
    {ValueOption::kBearerFile, "", "--bearer-file"},
    {ValueOption::kBearer, "", "--bearer"},
};

// -o, --text-as and --detect exclude each other; one of them given twice
// counts once (the last value holds).
void NoteBodyOutput(const char* name, GivenOptions& given) {
  // requestOptions gets an entry each time, while bodyOutputs keeps a name once: "-o a -o b"
  // leaves a single "-o" there, and "-o a --detect" leaves two names.
  given.requestOptions.emplace_back(name);
  if (std::find(given.bodyOutputs.begin(), given.bodyOutputs.end(), name) ==
      given.bodyOutputs.end()) {
    given.bodyOutputs.emplace_back(name);
  }
}

// Hands the value back so that the check can stand inside an assignment. `name` is the spelling
// that matched, so "--output=" is answered with "--output needs the name of the file for the
// body".
std::string NonEmpty(std::string_view name, const std::string& value, std::string_view needs) {
  if (value.empty()) throw UsageWithHelp(std::string(name) + " needs " + std::string(needs));
  return value;
}

// Stores one option of the request in given.line.options. A repeated option overwrites its earlier
// value, except that headers pile up and a second body or a second -u is refused. Some cases also
// note their name in given.requestOptions; -X, -o and --text-as pass a fixed spelling, so
// --request is recorded as -X.
void ApplyRequestOption(ValueOption option, std::string_view name, const std::string& value,
                        GivenOptions& given) {
  RequestOptions& options = given.line.options;
  switch (option) {
    case ValueOption::kMethod:
      NonEmpty(name, value, "a method such as GET, PUT or DELETE");
      options.method = Utf16Argument("-X", value);
      // The test runs on the bytes of the argument, not on the UTF-16 copy. "PATCH" passes, and
      // "GET /" fails at the space.
      if (!text::IsToken(std::string_view(value))) {
        throw UsageWithHelp(std::string(name) + " " + Quoted(value) +
                            " is no method: a method is a word of letters, digits and "
                            "!#$%&'*+-.^_`|~ (no spaces), such as GET, PUT or DELETE");
      }
      options.methodGiven = true;
      given.requestOptions.emplace_back("-X");
      break;
    case ValueOption::kHeader:
    case ValueOption::kReplaceHeader:
      // Both options append to one list, which keeps the order of the command line across them;
      // the flag passed on tells ParseHeader which of the two it was.
      options.headers.push_back(ParseHeader(value, option == ValueOption::kReplaceHeader));
      given.requestOptions.emplace_back(name);
      break;
    case ValueOption::kBody:
    case ValueOption::kBinaryBody:
      // -d, --data-binary and --submit compete for one body, so each tests both fields before it
      // sets its own. In "-d a --data-binary b" the second option throws, and the message names
      // --data-binary.
      if (options.body || options.submitFile) {
        throw UsageWithHelp(std::string(name) + " is a second body; a request has one body");
      }
      options.body = ParseBody(value, option == ValueOption::kBinaryBody);
      given.requestOptions.emplace_back(name);
      break;
    case ValueOption::kSubmit:
      if (options.body || options.submitFile) {
        throw UsageWithHelp("--submit is a second body; a request has one body");
      }
      options.submitFile = NonEmpty(name, value, "the name of a JSON file that holds a table");
      given.requestOptions.emplace_back("--submit");
      break;
    case ValueOption::kOutputFile:
      options.outputFile = NonEmpty(name, value, "the name of the file for the body");
      NoteBodyOutput("-o", given);
      break;
    case ValueOption::kTextAs:
      options.textEncoding = ParseTextEncoding(value);
      // --detect sets this same field, so the later of the two overwrites the earlier; the names
      // noted in bodyOutputs still show that both were given.
      options.bodyReading = BodyReading::kEncoding;
      NoteBodyOutput("--text-as", given);
      break;
    case ValueOption::kTimeout:
      options.timeoutSeconds = ParseTimeout(value);
      break;
    case ValueOption::kConnectTimeout:
      options.connectTimeoutSeconds = ParseConnectTimeout(value);
      break;
    case ValueOption::kRepeat:
      options.repeat = ParseRepeat(value);
      break;
    case ValueOption::kTlsMinimum:
      options.tlsMinimum = ParseTlsMinimum(value);
      // Kept as typed beside the number, which does not carry the spelling.
      options.tlsMinimumName = value;
      break;
    case ValueOption::kCaFile:
      options.caFile = NonEmpty(name, value, "the name of a file of PEM certificates");
      break;
    case ValueOption::kCaDirectory:
      options.caDirectory = NonEmpty(name, value, "the name of a folder of certificates");
      break;
    case ValueOption::kModule:
      options.modulePath = NonEmpty(name, value, std::string("the path of ") + kModuleFile);
      break;
    case ValueOption::kBearerFile:
      options.bearer.file = NonEmpty(name, value, "the name of the file that holds the token");
      break;
    case ValueOption::kBasicUser:
      if (given.basic) throw UsageWithHelp("-u is given twice; give one user");
      given.basic = ParseBasicUser("-u", value);
      break;
    case ValueOption::kBearer:
      // Called for its check alone; the value goes on through the conversion below.
      NonEmpty(name, value, "a token");
      // Never quoted in a message: the argument is the token.
      options.bearer.token = Utf16OrUsageError(std::string(name), value);
      break;
    // The options of the token request end here untouched; ApplyTokenOption handles them.
    default:
      break;
  }
}

// The options of the token request; they need --token-url.
void ApplyTokenOption(ValueOption option, std::string_view name, const std::string& value,
                      GivenOptions& given) {
  TokenOptions& token = given.token;
  switch (option) {
    case ValueOption::kTokenUrl:
      token.tokenUrl = Utf16Argument(name, NonEmpty(name, value, "the URL of the token endpoint"));
      given.tokenUrlGiven = true;
      // Returning skips the note at the end: tokenOptions lists the options that depend on
      // --token-url, and --token-url itself must not be among them.
      return;
    case ValueOption::kGrantType:
      token.grantType = ParseGrantType(value);
      break;
    case ValueOption::kClientId:
      token.clientId = Utf16Argument(name, NonEmpty(name, value, "the client id"));
      break;
    case ValueOption::kClientSecretFile:
      token.clientSecretFile =
          NonEmpty(name, value, "the name of the file that holds the client secret");
      break;
    case ValueOption::kUser:
      // The password grant's user, or with HTTP Basic maybe USER:PASSWORD:
      // read once the whole command line says which (OptionRules.h).
      given.userArgument = NonEmpty(name, value, "the user name");
      break;
    case ValueOption::kPasswordFile:
      token.passwordFile = NonEmpty(name, value, "the name of the file that holds the password");
      break;
    case ValueOption::kScope:
      // The scope does not pass through NonEmpty, so an empty one is not refused at this point.
      token.scope = Utf16Argument(name, value);
      break;
    case ValueOption::kClientAuthentication:
      token.clientAuthentication = ParseClientAuthentication(value);
      break;
    default:
      return;
  }
  given.tokenOptions.emplace_back(name);
}

// Each option has a case in exactly one of the two functions, and the other ignores it through its
// default. An option with a case in neither would be accepted and have no effect.
void Apply(ValueOption option, std::string_view name, const std::string& value,
           GivenOptions& given) {
  ApplyRequestOption(option, name, value, given);
  ApplyTokenOption(option, name, value, given);
}

// Reads `argument` (which stands at `arguments[at]`) if it is an option that
// takes a value: "-X GET", "-XGET", "--request GET" or "--request=GET".
// Advances `at` past its value.
bool TakeValueOption(const std::string& argument, const std::vector<std::string>& arguments,
                     size_t& at, GivenOptions& given) {
  for (const ValueOptionName& spelling : kValueOptions) {
    std::string_view name;
    std::optional<std::string> attached;
    if (!spelling.shortName.empty() && argument.starts_with(spelling.shortName)) {
      name = spelling.shortName;
      // The value of a short option starts right after its letter, so "-o=f" names the file "=f".
      // With nothing after the letter, `attached` stays unset and the next argument is used.
      if (argument.size() > name.size()) attached = argument.substr(name.size());
    } else if (argument == spelling.longName) {
      name = spelling.longName;
    } else if (argument.starts_with(std::string(spelling.longName) + "=")) {
      name = spelling.longName;
      // The 1 skips the '='. "--output=" attaches an empty string, which counts as a value given,
      // so the next argument is left alone.
      attached = argument.substr(name.size() + 1);
    } else {
      continue;
    }
    if (!attached) {
      // With "-X" as the only argument, `at` is 0 and 1 >= 1 throws, which keeps the read below
      // inside the vector.
      if (at + 1 >= arguments.size()) throw UsageWithHelp(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like, even "-v" or "--". `at` stops on the
      // value, and the loop in ParseCommandLine then steps past it.
      attached = arguments[++at];
    }
    Apply(spelling.option, name, *attached, given);
    return true;
  }
  return false;
}

bool LooksLikeUrl(const std::string& argument) {
  return argument.starts_with("http://") || argument.starts_with("https://");
}

// Accepts the one argument that is not an option. Positions in the message count from 1, so a
// stray word at index 2 is called argument 3. An empty argument after a URL is reported as a
// second one, because that test comes first.
void TakeUrl(const std::string& argument, size_t at, GivenOptions& given) {
  if (given.haveUrl) {
    // A stray argument is quoted only when it is plainly a URL: it may be a
    // secret put on the command line by mistake.
    const std::string which = LooksLikeUrl(argument)
                                  ? Quoted(argument)
                                  : "argument " + std::to_string(at + 1) + " is a second one";
    throw UsageWithHelp("more than one URL (" + which + "); restclient sends one request");
  }
  if (argument.empty()) throw UsageWithHelp("the URL is empty");
  given.line.options.url = Utf16Argument("the URL", argument);
  given.haveUrl = true;
}

// The options without a value; false for none of them.
bool TakeFlag(const std::string& argument, GivenOptions& given) {
  if (argument == "-i" || argument == "--include") {
    given.line.options.includeHeaders = true;
    given.requestOptions.emplace_back("-i");
  } else if (argument == "-v" || argument == "--verbose") {
    given.line.options.verbose = true;
  } else if (argument == "-s" || argument == "--silent") {
    given.line.options.silent = true;
  } else if (argument == "-S" || argument == "--show-error") {
    given.line.options.showErrors = true;
  } else if (argument == "--detect") {
    given.line.options.bodyReading = BodyReading::kDetect;
    NoteBodyOutput("--detect", given);
  } else if (argument == "--token" || argument == "--table" || argument == "--json") {
    // Only collected here, with repeats kept; options.output is not set in this pass.
    given.modes.push_back(argument);
  } else {
    return false;
  }
  return true;
}

// Guards TakeValueOption in a group. Without it the '-' in "-v-output=f" would build "--output=f"
// and be read as the long option; "--" is no short name, so the group is refused instead.
bool IsShortValueOption(std::string_view option) {
  return std::any_of(
      std::begin(kValueOptions), std::end(kValueOptions),
      [option](const ValueOptionName& spelling) { return spelling.shortName == option; });
}

// The short options without a value, which go together in one argument.
constexpr std::string_view kShortFlags = "ivsS";

// A group of short options in one argument: "-iv", "-sS", "-isv"; the last
// may take a value, attached ("-vXPUT", "-so-") or as the next argument
// ("-vo FILE"). False when `arguments[at]` is no such group.
bool TakeShortGroup(const std::vector<std::string>& arguments, size_t& at, GivenOptions& given) {
  // Bound to the element itself, so it still names the group after TakeValueOption has moved `at`
  // to the next argument.
  const std::string& group = arguments[at];
  // The first letter must be a flag. "-v" alone is too short, "-XPUT" is left to TakeValueOption,
  // and the second '-' of "--silent" is no flag letter.
  if (group.size() <= 2 || group[0] != '-' || kShortFlags.find(group[1]) == std::string::npos) {
    return false;
  }
  // For "-svo" followed by "out", 's' and 'v' are set as flags, then "-o" with nothing attached
  // takes "out". In "-voi" the file is "i", since the rest of the group belongs to the value.
  for (size_t letter = 1; letter < group.size(); ++letter) {
    const std::string option{'-', group[letter]};
    if (kShortFlags.find(group[letter]) != std::string::npos) {
      TakeFlag(option, given);
    } else if (IsShortValueOption(option) &&
               TakeValueOption(option + group.substr(letter + 1), arguments, at, given)) {
      // The remaining letters were the value, so they must not be read as options.
      return true;
    } else {
      // Only the letter: what follows it may be a value that is a secret.
      throw UsageWithHelp("unknown option " + Quoted(option) + " in a group of short options");
    }
  }
  return true;
}

}  // namespace

// Errors surface in the order of the arguments, since each one is applied as soon as it is read.
// Checks that depend on several options wait for FinishCommandLine.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  GivenOptions given;
  // Set by "--"; from then on an argument that begins with '-' is taken as the URL, and so is a
  // second "--".
  bool optionsEnded = false;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // The empty test must come before argument[0] is looked at; it also sends an empty argument to
    // TakeUrl, which refuses it. A lone "-" counts as an option and ends as an unknown one.
    if (optionsEnded || argument.empty() || argument[0] != '-') {
      TakeUrl(argument, at, given);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      given.line.action = CommandLine::Action::kHelp;
      // Leaves at once, so later arguments are not read and FinishCommandLine does not run. Faults
      // in earlier arguments have already thrown. The explicit move is needed because a returned
      // member is not moved by itself.
      return std::move(given.line);
    } else if (argument == "--version") {
      given.line.action = CommandLine::Action::kVersion;
      return std::move(given.line);
    } else if (!TakeFlag(argument, given) && !TakeShortGroup(arguments, at, given) &&
               !TakeValueOption(argument, arguments, at, given)) {
      // Only the name: what follows an '=' may be a secret given by mistake.
      throw UsageWithHelp("unknown option " + Quoted(OptionNameOnly(argument)));
    }
  }
  return FinishCommandLine(std::move(given));
}

}  // namespace RESTClient::host
