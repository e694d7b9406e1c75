/*
 * Builds the two texts the program can give about itself, the help and the version line. Both
 * functions only return a string; where it is written and which exit code follows is up to the
 * caller. The help is one long literal, broken in a single place to insert the default module path
 * from the constants of LibraryFiles.h, so that path follows the constants by itself. Everything
 * else in the help, such as option names, defaults, limits and exit codes, is plain text that has
 * to be changed by hand whenever the code behind it changes.
 */
#include "Usage.h"

#include "LibraryFiles.h"

namespace RESTClient::host {

// Several passages restate rules kept elsewhere and must change with them. The entries for exit
// codes 3, 4 and 6 follow ExitCodeForStatus: -110 gives 3, a code from the OAuth exchange range
// also gives 3, and -10 gives 6. The paragraph on binary bodies is a shorter account of the types
// in IsTextualContentType. The notes that --cacert and --capath do not work on Windows, and the
// variables they set elsewhere, follow the two versions of TrustGivenCertificates. The compiler
// checks none of this, so a mismatch shows only to a reader of the help.
std::string UsageText() {
  // In a raw literal, quotes and line breaks are printed as they stand, and so would be a comment
  // or an indentation added inside it. It ends at the first closing parenthesis directly followed
  // by a double quote, so the help text must not contain that pair. The text begins right after
  // the opening parenthesis, which avoids an empty first line, and its last line break ends the
  // output. At --module the first piece stops after the indentation, so the path lands in the
  // description column, and the second piece starts with the space that follows the path.
  return R"(Usage: restclient [options] URL
       restclient --token --token-url URL [token options]

Sends one HTTP request through the restclient module and prints the
response's body on stdout, decoded to text, as UTF-8; with -i the status
line, the response headers and an empty line come before it. Messages
(-v, warnings, errors, the status of a failed request) go to stderr.

Options:
  -X, --request METHOD   the method (default: GET, or POST with a body): an
                         HTTP token such as PUT; HEAD takes no body
  -H, --header 'Name: value'
                         adds a request header; repeat it for more, they go
                         out in the order given
      --replace-header 'Name: value'
                         the same, but it takes the place of every line
                         of that name (in any letter case) given before:
                         one line of that name goes out
  -d, --data TEXT        sends TEXT as the body
  -d @FILE               sends the content of FILE (UTF-8) as the body;
                         -d @- reads it from standard input
      --data-binary @FILE
                         sends the bytes of FILE as they are (@- reads
                         standard input; without @ the argument's bytes)
      --submit FILE.json loads a table from FILE.json (a JSON array of
                         objects, or one object) and posts it as a
                         submission: the table's JSON text in the charset
                         of Content-Type (UTF-8 when none is named)
  -i, --include          prints the status line and the response headers
                         before the body
  -o, --output FILE      writes the body's bytes to FILE as they arrived,
                         a gzip coding undone, instead of printing the body;
                         -o - writes them to stdout
      --text-as ENCODING decodes the body as ansi, utf-16le, utf-8 or
                         utf-16be, whatever Content-Type says
      --detect           decodes the body in the encoding that its byte
                         order mark reveals, else as UTF-8
  -v, --verbose          shows on stderr what is sent and received:
                         "> " the request and the headers the client holds,
                         "< " the response head and the body's size with
                         "gzip undone" or "still coded with CODING", "* "
                         what restclient does and what the transport and
                         OAuth component tell: each redirect, the proxy,
                         TLS version, cipher and a refused certificate,
                         the token endpoint's status; credentials, tokens
                         and secrets are masked
      --timeout S        gives up after S seconds, a fraction such as 0.5
                         rounded up to whole seconds (0, the default: no
                         overall limit; connecting still gives up after
                         30 s, a transfer that stalls below 1 byte/s after
                         60 s); with --token-url also the token exchange
      --connect-timeout S
                         gives up connecting (the TLS handshake included)
                         after S seconds, more than 0 and at most 86400,
                         rounded up likewise (default 30); with
                         --token-url also the token exchange
      --tls-min V        the oldest TLS version to accept: 1.0, 1.1,
                         1.2 (the default) or 1.3; also for --token-url
      --cacert FILE      trusts the CA certificates of FILE (PEM) instead
                         of the system's bundle, for a private CA; also for
                         --token-url (sets SSL_CERT_FILE; not on Windows,
                         which trusts the system's certificate store)
      --capath DIR       trusts the certificates in DIR (hash names, as
                         openssl rehash makes them; sets SSL_CERT_DIR; not
                         on Windows)
      --module PATH      the module to load (default:
                         )" +
         std::string(kModuleFolderFromProgram) + kModuleFile + R"( from this program's folder)
  -s, --silent           no warnings or errors on stderr (-v still shows;
                         a command line that cannot be read is still said);
                         the exit code tells what happened
  -S, --show-error       with -s, errors are still shown
  -h, --help             prints this help
      --version          prints the version

Tables:
      --table            retrieves the URL (GET) into a table and prints it
                         aligned, with the column types; the body must be a
                         JSON array of objects, or one object
      --json             the same retrieval, the table printed as JSON
      --repeat N         retrieves N times with one client (1 to 1000) and
                         prints the last table; with --token-url the token
                         comes from the client's cache after the first

HTTP Basic (the Authorization header of the request):
  -u, --user USER[:PASSWORD]
                         sends USER and the password as HTTP Basic
                         credentials in UTF-8 (--user is the password
                         grant's with --token-url); the password comes
                         from --password-file F, else RESTCLIENT_PASSWORD,
                         else it is asked for on the terminal without
                         echo; after the ':' other users of the machine
                         can see it in the process list, so restclient
                         warns

Bearer token (the Authorization header of the request):
      --bearer-file F    the token is the first line of file F
      --bearer TOKEN     the token itself; other users of the machine can
                         see it in the process list, so restclient warns

OAuth 2.0 token (a token from the token endpoint authorizes the request):
      --token-url URL    the token endpoint, https:// (http:// only to
                         127.0.0.1, [::1] or localhost); the request (or
                         --table, --json) then carries a token obtained
                         from it (--submit sends it as a bearer token)
      --grant-type TYPE  client_credentials (the default) or password
      --client-id ID     the client id
      --client-secret-file F
                         the client secret is the first line of file F
      --user NAME        the user of the password grant
      --password-file F  the password (of the password grant, or of -u)
                         is the first line of file F
      --scope SCOPE      the scope to ask for (space-separated)
      --client-auth basic|body
                         how the client authenticates: HTTP Basic (the
                         default) or client_id and client_secret in the body
      --token            prints a fresh access token on stdout and sends
                         nothing else (no URL); stdout then holds a secret

Redirects are followed up to 10 times in one request (http and https
only); one more is -110. TLS is always verified.

Environment:
  http_proxy, https_proxy, all_proxy, no_proxy (and HTTPS_PROXY,
  ALL_PROXY, NO_PROXY)      the proxy, as libcurl reads them (on Windows
                            the system's WinHTTP proxy settings instead)
  SSL_CERT_FILE, SSL_CERT_DIR
                            the trusted CA certificates, as --cacert and
                            --capath set them
  RESTCLIENT_CLIENT_SECRET  the client secret, without --client-secret-file
  RESTCLIENT_PASSWORD       the password (of -u too), without --password-file
  RESTCLIENT_BEARER_TOKEN   the bearer token, without --bearer-file or
                            --bearer; not used with --token-url; not
                            with -u
A secret given as an argument (--bearer, -u USER:PASSWORD) works with a
warning; secrets are never printed (but for --token).

On a terminal, a request that takes longer than a second shows the time
it has taken on stderr ("receiving… 3 s"), erased when the answer is there.

Short options without a value go together (-iv, -sS, -isv); the last of
such a group may take a value (-vXPUT, -so -).

Arguments and body files of -d are UTF-8. A -d body goes out in the
charset that a Content-Type header names, for example
  -H 'Content-Type: text/plain; charset=ISO-8859-1'
and as UTF-8 when none is named; with --token-url always as UTF-8. The
body printed is decoded by the response's Content-Type charset (after -d
with none named there, by the request's), else by its byte order mark, else
as UTF-8; with --token-url or --data-binary by byte order mark or as UTF-8.
A byte order mark is not printed. A binary body (a Content-Type that is
not text, JSON, XML, a form or JavaScript; a NUL character; a content
coding still on it) is written as its bytes; on a terminal it is not
printed (use -o FILE or -o -). Only a gzip content coding is undone: a
body in another (deflate, br, a list such as "gzip, deflate") is written,
saved or read into a table as it came, with a warning that it is still
coded.

Exit codes:
  0  a response arrived with a status below 400; --token printed a token;
     --table or --json printed a table
  1  the output (stdout, or the file of -o) could not be written, or a
     binary body was not printed on a terminal
  2  usage error: bad arguments, an unreadable body, --submit, secret or
     --cacert file, -u without a password (and no terminal to type it
     at), a header or bearer token that the module refuses; nothing was
     sent
  3  transport failure (codes -100 and below, and -420 to -426 of the
     token exchange): no connection, time-out, bad URL, TLS ...
  4  the module or a component failed (its own codes, such as -15: an
     undecodable body; -12, -13, -5: no token, as after a token
     endpoint's 401 or 404; -3xx: no table), or no
     table came (an answer other than 200 below 400)
  5  the module, or a component that it needs, could not be loaded
  6  HTTP error status: the server answered 400 to 599 (the body is
     printed, "the server answered 404 Not Found" goes to stderr), also
     -10: a 401 to the bearer token
)";
}

// Gives one line, the program's name, a space and the version: with a version of "1.2.3" it would
// be "restclient 1.2.3". The line break is part of the result, as it is in UsageText, so either
// text can be written out as it is.
std::string VersionText() {
  // The first operand is made a std::string because two string literals cannot be joined with +.
  // From there each + appends to a string, so RESTCLIENT_VERSION has to be text, such as a quoted
  // literal; a bare number would not compile.
  return std::string("restclient ") + RESTCLIENT_VERSION + "\n";
}

}  // namespace RESTClient::host
