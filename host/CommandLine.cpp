/*
 * Turns the argument list into a CommandLine in one pass from left to right. ParseCommandLine
 * sorts each argument into URL, flag or option with a value; the last kind goes through
 * TakeValueOption, which finds the spelling and the value, and then Apply, which has the value
 * checked and stores it in the RequestOptions shared by the whole pass. Method, URL, headers and
 * body text become UTF-16 here, while a body file is only named, not read. A wrong argument ends
 * the pass with an exception built by Usage.
 */
#include "CommandLine.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "CommandFailure.h"
#include "Quoted.h"
#include "Utf8.h"
#include "httpclient/TransportFailure.h"

namespace RESTClient::host {

namespace {

constexpr const char* kSeeHelp = " (see restclient --help)";

// Only builds the failure; the caller has to throw it.
CommandFailure Usage(const std::string& message) {
  return UsageError(message + kSeeHelp);
}

// `text` in UTF-16; `what` and `written` (the whole argument) name it in the
// message when it is no UTF-8.
std::u16string Utf16Argument(std::string_view what, const std::string& written,
                             std::string_view text) {
  std::optional<std::u16string> converted = Utf16FromUtf8(text);
  if (!converted) {
    throw Usage(std::string(what) + " " + Quoted(written) +
                " is not valid UTF-8; arguments are read as UTF-8");
  }
  return std::move(*converted);
}

std::u16string Utf16Argument(std::string_view what, const std::string& written) {
  return Utf16Argument(what, written, written);
}

HeaderArgument ParseHeader(const std::string& written) {
  const size_t colon = written.find(':');
  // A colon at 0 would mean an empty name. An empty value passes: "X-Empty:" gives the name
  // "X-Empty" and the value "".
  if (colon == std::string::npos || colon == 0) {
    throw Usage("-H " + Quoted(written) + " needs the form 'Name: value'");
  }
  // The transport drops the blanks around the value.
  const std::string_view whole = written;
  return HeaderArgument{written, Utf16Argument("-H", written, whole.substr(0, colon)),
                        Utf16Argument("-H", written, whole.substr(colon + 1))};
}

BodyArgument ParseBody(const std::string& written) {
  BodyArgument body;
  // The order of the tests matters: "@-" and "@" have to be caught before the last branch, which
  // would take them for files named "-" and "". An empty argument is a body too, an empty text.
  if (written.empty() || written[0] != '@') {
    body.text = Utf16Argument("-d", written);
  } else if (written == "@-") {
    body.kind = BodyArgument::Kind::kStandardInput;
  } else if (written == "@") {
    throw Usage("-d @ needs a file name after the @ (or @- for standard input)");
  } else {
    body.kind = BodyArgument::Kind::kFile;
    body.path = written.substr(1);
  }
  return body;
}

int32_t ParseTimeout(const std::string& written) {
  int32_t seconds = -1;
  const char* end = written.data() + written.size();
  const auto [stop, error] = std::from_chars(written.data(), end, seconds);
  // from_chars skips no blanks and takes no plus sign, and it reports 2147483648 as out of range.
  // It stops quietly at the first character that is no digit, so "5s" yields 5 and is refused only
  // because stop is not at the end; "-5" is read in full and fails the sign test.
  if (written.empty() || error != std::errc() || stop != end || seconds < 0) {
    throw Usage("--timeout " + Quoted(written) +
                " is no number of seconds; give whole seconds from 0 (no limit) to " +
                std::to_string(std::numeric_limits<int32_t>::max()));
  }
  return seconds;
}

int32_t ParseTlsMinimum(const std::string& written) {
  if (written == "1.0") return kTlsMinimum10;
  if (written == "1.1") return kTlsMinimum11;
  if (written == "1.2") return kTlsMinimum12;
  if (written == "1.3") return kTlsMinimum13;
  throw Usage("--tls-min " + Quoted(written) + " is no TLS version; give 1.0, 1.1, 1.2 or 1.3");
}

// The options that take a value, in their short and long spellings.
enum class ValueOption { kMethod, kHeader, kBody, kTimeout, kTlsMinimum, kModule };

struct ValueOptionName {
  ValueOption option;
  std::string_view shortName;  // empty when there is none
  std::string_view longName;
};

// TakeValueOption tries these in order and takes a short name as a mere prefix. A new short name
// must therefore not begin another option's spelling; the long ones are out of reach because their
// second character is a dash.
constexpr ValueOptionName kValueOptions[] = {
    {ValueOption::kMethod, "-X", "--request"},   {ValueOption::kHeader, "-H", "--header"},
    {ValueOption::kBody, "-d", "--data"},        {ValueOption::kTimeout, "", "--timeout"},
    {ValueOption::kTlsMinimum, "", "--tls-min"}, {ValueOption::kModule, "", "--module"},
};

// Repeats are treated by kind: headers add up in the order given, a second body is refused, and
// for the others the last value wins. `name` is the spelling the user chose.
void Apply(ValueOption option, std::string_view name, const std::string& value,
           RequestOptions& options) {
  switch (option) {
    case ValueOption::kMethod:
      if (value.empty()) {
        throw Usage(std::string(name) + " needs a method such as GET, PUT or DELETE");
      }
      options.method = Utf16Argument("-X", value);
      break;
    case ValueOption::kHeader:
      options.headers.push_back(ParseHeader(value));
      break;
    case ValueOption::kBody:
      if (options.body) {
        throw Usage(std::string(name) + " is given twice; a request has one body");
      }
      options.body = ParseBody(value);
      break;
    case ValueOption::kTimeout:
      options.timeoutSeconds = ParseTimeout(value);
      break;
    case ValueOption::kTlsMinimum:
      options.tlsMinimum = ParseTlsMinimum(value);
      options.tlsMinimumName = value;
      break;
    case ValueOption::kModule:
      if (value.empty()) throw Usage(std::string(name) + " needs the path of librestclientdll.so");
      options.modulePath = value;
      break;
  }
}

// Reads the option at `arguments[at]` if it takes a value: "-X GET", "-XGET",
// "--request GET" or "--request=GET". Advances `at` past its value.
bool TakeValueOption(const std::vector<std::string>& arguments, size_t& at,
                     RequestOptions& options) {
  const std::string& argument = arguments[at];
  for (const ValueOptionName& spelling : kValueOptions) {
    std::string_view name;
    std::optional<std::string> attached;
    // Everything after the short name is the value, so "-XGET" gives "GET", but "-X=GET" gives
    // "=GET".
    if (!spelling.shortName.empty() && argument.starts_with(spelling.shortName)) {
      name = spelling.shortName;
      if (argument.size() > name.size()) attached = argument.substr(name.size());
    } else if (argument == spelling.longName) {
      name = spelling.longName;
    } else if (argument.starts_with(std::string(spelling.longName) + "=")) {
      name = spelling.longName;
      // For "--request=GET" the name has 9 characters, so the value starts at 10. "--request="
      // attaches an empty value, which counts as given and does not draw on the next argument.
      attached = argument.substr(name.size() + 1);
    } else {
      continue;
    }
    if (!attached) {
      if (at + 1 >= arguments.size()) throw Usage(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like: "-d -i" sends the text "-i". Moving the
      // caller's index keeps its loop from reading the value again as an option or URL.
      attached = arguments[++at];
    }
    Apply(spelling.option, name, *attached, options);
    return true;
  }
  return false;
}

void TakeUrl(const std::string& argument, RequestOptions& options, bool& haveUrl) {
  if (haveUrl) {
    throw Usage("more than one URL (" + Quoted(argument) + "); restclient sends one request");
  }
  if (argument.empty()) throw Usage("the URL is empty");
  options.url = Utf16Argument("the URL", argument);
  haveUrl = true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  RequestOptions& options = line.options;
  bool haveUrl = false;
  bool optionsEnded = false;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // An empty argument has to be sorted out before argument[0] is looked at; TakeUrl then refuses
    // it. After "--" even "-x" counts as a URL.
    if (optionsEnded || argument.empty() || argument[0] != '-') {
      TakeUrl(argument, options, haveUrl);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      // Returns at once, so neither a missing URL nor a mistake further right matters, while one
      // further left has already thrown.
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (argument == "-i" || argument == "--include") {
      options.includeHeaders = true;
    } else if (!TakeValueOption(arguments, at, options)) {
      throw Usage("unknown option " + Quoted(argument));
    }
  }
  if (!haveUrl) throw Usage("no URL given; for example: restclient -i http://127.0.0.1:8080/hello");
  // Decided after the loop because -d may come after the URL or -X. An empty method can only mean
  // that none was given, since Apply refuses an empty one.
  if (options.method.empty()) options.method = options.body ? u"POST" : u"GET";
  return line;
}

}  // namespace RESTClient::host
