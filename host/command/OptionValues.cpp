/*
 * Turns the text of single command-line options into the typed values that a request is built
 * from, or throws a usage error. The parsers keep no state and do not depend on one another, so
 * they can run in any order; the two timeouts share one helper that reads decimal seconds. No file
 * or standard input is read here: a body argument only records where its content is to come from.
 */
#include "OptionValues.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "ArgumentText.h"
#include "BasicCredentials.h"
#include "CredentialHeaders.h"
#include "Quoted.h"
#include "Utf8.h"
#include "restclient/ITokenRequest.h"
#include "restclient/TextEncoding.h"
#include "restclient/TransportOptions.h"
#include "text/AsciiCase.h"

namespace RESTClient::host {

HeaderArgument ParseHeader(const std::string& written, bool replace) {
  // Built before the checks because the error messages name the option through it.
  HeaderArgument header{written, u"", u"", replace};
  const std::string shown = ShownHeaderOption(header);
  const size_t colon = written.find(':');
  // The first colon splits, so 'X-Time: 10:30' gives the name 'X-Time' and the value ' 10:30'. A
  // colon in front would leave an empty name and is refused here; an empty value is not.
  if (colon == std::string::npos || colon == 0) {
    throw UsageWithHelp(shown + " needs the form 'Name: value'");
  }
  // The transport drops the blanks around the value.
  const std::string_view whole = written;
  header.name = Utf16OrUsageError(shown, whole.substr(0, colon));
  header.value = Utf16OrUsageError(shown, whole.substr(colon + 1));
  return header;
}

BodyArgument ParseBody(const std::string& written, bool binary) {
  const char* option = binary ? "--data-binary" : "-d";
  BodyArgument body;
  body.binary = binary;
  // An empty argument counts as literal text, like one without a leading @. The binary form keeps
  // its bytes as written, the text form is converted to UTF-16.
  if (written.empty() || written[0] != '@') {
    if (binary) {
      body.bytes = written;
    } else {
      body.text = Utf16Argument(option, written);
    }
  } else if (written == "@-") {
    // Only the exact '@-' means standard input: '@-notes' falls through to the file '-notes'.
    body.kind = BodyArgument::Kind::kStandardInput;
  } else if (written == "@") {
    throw UsageWithHelp(std::string(option) +
                        " @ needs a file name after the @ (or @- for standard input)");
  } else {
    body.kind = BodyArgument::Kind::kFile;
    body.path = written.substr(1);
  }
  return body;
}

int32_t ParseTextEncoding(const std::string& written) {
  // Letter case is dropped but the hyphen counts: 'UTF-8' matches, 'utf8' does not.
  const std::string name = text::LowerAsciiCopy(written);
  if (name == "ansi") return EncodingAnsi;
  if (name == "utf-16le") return EncodingUtf16Le;
  if (name == "utf-8") return EncodingUtf8;
  if (name == "utf-16be") return EncodingUtf16Be;
  throw UsageWithHelp("--text-as " + Quoted(written) +
                      " is no text encoding; give ansi, utf-16le, utf-8 or utf-16be");
}

namespace {

// "2", "0.5", "2.25", ".5": the seconds rounded up to whole ones (the
// transport counts in seconds); nullopt for anything else, or beyond
// `most`. Decimal digits and one '.' only: no sign, blank or exponent.
std::optional<int32_t> WholeSecondsRoundedUp(std::string_view written, int32_t most) {
  // Only the first point splits: '1.2.3' leaves the fraction '2.3', which the digit check refuses.
  // Without a point, the whole text is the integer part.
  const size_t point = written.find('.');
  const std::string_view whole = written.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : written.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // A lone '.' has no digit on either side; '5.' and '.5' pass with one side empty.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  int64_t seconds = 0;
  for (const char digit : whole) {
    seconds = seconds * 10 + (digit - '0');
    // Tested after each digit, so a long run of digits ends here before the 64-bit sum can
    // overflow.
    if (seconds > most) return std::nullopt;
  }
  // One nonzero digit is enough to round up: '2.25' gives 3, '2.00' stays 2.
  if (fraction.find_first_not_of('0') != std::string_view::npos) ++seconds;
  // Rounding can step over the bound: with `most` at 2147483647, '2147483647.5' becomes 2147483648
  // and is refused.
  if (seconds > most) return std::nullopt;
  return static_cast<int32_t>(seconds);
}

}  // namespace

int32_t ParseTimeout(const std::string& written) {
  const std::optional<int32_t> seconds =
      WholeSecondsRoundedUp(written, std::numeric_limits<int32_t>::max());
  if (!seconds) {
    throw UsageWithHelp("--timeout " + Quoted(written) +
                        " is no number of seconds; give seconds from 0 (no limit) to " +
                        std::to_string(std::numeric_limits<int32_t>::max()) +
                        ", a fraction such as 0.5 rounded up to whole seconds");
  }
  // Zero comes only from a written zero such as '0' or '0.0'. '0.2' has become 1, so a short limit
  // never turns into no limit.
  return *seconds;
}

int32_t ParseConnectTimeout(const std::string& written) {
  const std::optional<int32_t> seconds =
      WholeSecondsRoundedUp(written, kTransportLongestConnectTimeoutSeconds);
  // Zero is tested after rounding: '0.0' is refused, '0.1' passes as 1.
  if (!seconds || *seconds == 0) {
    throw UsageWithHelp("--connect-timeout " + Quoted(written) +
                        " is no number of seconds; give more than 0 and at most " +
                        std::to_string(kTransportLongestConnectTimeoutSeconds) +
                        " (a day), a fraction such as 0.5 rounded up to whole seconds");
  }
  return *seconds;
}

int32_t ParseRepeat(const std::string& written) {
  int32_t count = 0;
  const char* end = written.data() + written.size();
  const auto [stop, error] = std::from_chars(written.data(), end, count);
  // from_chars stops at the first character it cannot use, hence the test against `end`: '5x'
  // yields 5 but stops early. It accepts a minus sign, so '-3' is caught by the range check, and a
  // number too big for int32_t comes back as an error.
  if (written.empty() || error != std::errc() || stop != end || count < 1 || count > kMaxRepeat) {
    throw UsageWithHelp("--repeat " + Quoted(written) +
                        " is no count; give a whole number from 1 to " +
                        std::to_string(kMaxRepeat));
  }
  return count;
}

int32_t ParseTlsMinimum(const std::string& written) {
  // Compared as text, not as a number: '1' and '1.20' are refused.
  if (written == "1.0") return kTlsMinimum10;
  if (written == "1.1") return kTlsMinimum11;
  if (written == "1.2") return kTlsMinimum12;
  if (written == "1.3") return kTlsMinimum13;
  throw UsageWithHelp("--tls-min " + Quoted(written) +
                      " is no TLS version; give 1.0, 1.1, 1.2 or 1.3");
}

BasicOptions ParseBasicUser(const std::string& option, const std::string& written) {
  BasicOptions basic;
  basic.option = option;
  const size_t colon = written.find(':');
  // Without a colon this takes the whole text. Only the first colon splits, so 'ann:a:b' has the
  // password 'a:b'.
  basic.user = written.substr(0, colon);
  if (basic.user.empty()) {
    throw UsageWithHelp(option + " needs a user name: " + option + " USER, or USER:PASSWORD");
  }
  // The conversion only tests validity; the stored name stays UTF-8.
  if (!Utf16FromUtf8(basic.user)) {
    throw UsageWithHelp(option + ": the user name is not valid UTF-8");
  }
  if (HoldsControlCharacter(basic.user)) {
    throw UsageWithHelp(option + ": the user name" + kNoControlCharacters);
  }
  // Leaves the password unset, unlike 'ann:', which sets an empty one.
  if (colon == std::string::npos) return basic;
  basic.password = written.substr(colon + 1);
  if (!Utf16FromUtf8(*basic.password)) {
    throw UsageWithHelp(option + ": the password is not valid UTF-8");
  }
  if (HoldsControlCharacter(*basic.password)) {
    throw UsageWithHelp(option + ": the password" + kNoControlCharacters);
  }
  return basic;
}

GrantType ParseGrantType(const std::string& written) {
  if (written == "client_credentials") return GrantType::kClientCredentials;
  if (written == "password") return GrantType::kPassword;
  throw UsageWithHelp("--grant-type " + Quoted(written) +
                      " is not supported; give client_credentials or password");
}

int32_t ParseClientAuthentication(const std::string& written) {
  // Letter case counts, unlike in ParseTextEncoding: 'Basic' is refused.
  if (written == "basic") return kClientAuthenticationBasic;
  if (written == "body") return kClientAuthenticationBody;
  throw UsageWithHelp("--client-auth " + Quoted(written) +
                      " is no client authentication; give "
                      "basic (HTTP Basic, the default) or body");
}

}  // namespace RESTClient::host
