/*
 * Supplies the help text and the version line as complete strings ending in a newline, so a caller
 * can print them as they are. The help is fixed text: the defaults, option names and exit codes in
 * it are not derived from the code that applies them, so a change there needs the same change
 * here.
 */
#include "Usage.h"

namespace RESTClient::host {

std::string UsageText() {
  // The raw literal keeps line breaks and spaces as typed, so the text begins right after the
  // opening parenthesis and indentation is part of the output. A closing parenthesis directly
  // followed by a double quote would end it early.
  return R"(Usage: restclient [options] URL

Sends one HTTP request through the restclient module and prints the
response: the status line, with -i the response headers and an empty line,
then the body decoded to text, as UTF-8.

Options:
  -X, --request METHOD   the method (default: GET, or POST with -d)
  -H, --header 'Name: value'
                         adds a request header; repeat it for more, they go
                         out in the order given
  -d, --data TEXT        sends TEXT as the body
  -d @FILE               sends the content of FILE (UTF-8) as the body;
                         -d @- reads it from standard input
  -i, --include          prints the response headers too
      --timeout S        gives up after S whole seconds (0, the default:
                         no limit)
      --tls-min V        the oldest TLS version to accept: 1.0, 1.1,
                         1.2 (the default) or 1.3
      --module PATH      the module to load (default:
                         ../lib/librestclientdll.so from this program's folder)
  -h, --help             prints this help
      --version          prints the version

Arguments and body files are UTF-8. A body goes out in the charset that a
Content-Type header names, for example
  -H 'Content-Type: text/plain; charset=ISO-8859-1'
and as UTF-8 when none is named.

Exit codes:
  0  a response arrived, whatever its HTTP status
  1  the output could not be written
  2  usage error: bad arguments, an unreadable body file, a header that the
     module refuses
  3  transport failure (codes -100 and below): no connection, time-out,
     bad URL, TLS ...
  4  the module failed (its own codes, such as -15: an undecodable body)
  5  the module, or its HTTP transport, could not be loaded
)";
}

std::string VersionText() {
  // The std::string has to come first, because two string literals cannot be joined with +.
  return std::string("restclient ") + RESTCLIENT_VERSION + "\n";
}

}  // namespace RESTClient::host
