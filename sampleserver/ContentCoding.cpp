/*
 * Decides whether a response goes out gzip-coded, and codes it. ApplyContentCoding joins the
 * request's Accept-Encoding fields into one list, AcceptsGzip splits that list at commas, and
 * Weight and QValue turn a member's q into an integer from 0 to 1000. The body is replaced only
 * once the list has been found to take gzip.
 */
#include "ContentCoding.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Gzip.h"

namespace RESTClient::sampleserver {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// qvalue = ( "0" [ "." 0*3DIGIT ] ) / ( "1" [ "." 0*3("0") ] ), in thousandths.
std::optional<int> QValue(std::string_view text) {
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int value = (text[0] - '0') * 1000;
  if (text.size() == 1) return value;
  if (text[1] != '.' || text.size() > 5) return std::nullopt;
  // The first decimal counts hundreds of thousandths, the next tens: "0.25" gives 0 + 200 + 50 =
  // 250. "1.5" reaches 1500 and is refused below.
  int scale = 100;
  for (char digit : text.substr(2)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value += (digit - '0') * scale;
    scale /= 10;
  }
  if (value > 1000) return std::nullopt;
  return value;
}

// The weight of one member "coding *( OWS ";" OWS parameter )"; a member
// without q weighs 1000. Nothing when its q is malformed.
std::optional<int> Weight(std::string_view parameters) {
  int weight = 1000;
  while (!parameters.empty()) {
    // The text starts with its own ';', so the search begins at 1. In ";a=b;q=0.5" the first round
    // reads "a=b" and leaves ";q=0.5" for the next.
    const size_t next = parameters.find(';', 1);
    const std::string_view parameter = Trim(parameters.substr(1, next - 1));
    parameters = next == std::string_view::npos ? std::string_view() : parameters.substr(next);
    const size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) continue;
    if (!EqualsIgnoringCase(Trim(parameter.substr(0, equals)), "q")) continue;
    const std::optional<int> q = QValue(Trim(parameter.substr(equals + 1)));
    if (!q) return std::nullopt;
    weight = *q;
  }
  return weight;
}

}  // namespace

bool AcceptsGzip(std::string_view acceptEncoding) {
  std::optional<int> gzip;
  std::optional<int> any;
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    const size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
    const std::string_view member = Trim(acceptEncoding.substr(start, end - start));
    start = end + 1;
    const size_t semicolon = member.find(';');
    const std::string_view coding = Trim(member.substr(0, semicolon));
    const std::optional<int> weight =
        Weight(semicolon == std::string_view::npos ? std::string_view() : member.substr(semicolon));
    const int value = weight.value_or(0);
    if (EqualsIgnoringCase(coding, "gzip") || EqualsIgnoringCase(coding, "x-gzip")) {
      // Repeated members keep the largest weight: "gzip;q=0, x-gzip" ends at 1000.
      gzip = std::max(gzip.value_or(0), value);
    } else if (coding == "*") {
      any = std::max(any.value_or(0), value);
    }
  }
  // A gzip member outranks "*" wherever it stands: "gzip;q=0, *" is refused although "*" weighs
  // 1000.
  if (gzip) return *gzip > 0;
  return any.value_or(0) > 0;
}

void ApplyContentCoding(const Request& request, Response& response) {
  if (response.body.empty()) return;
  // Set before the decision, because an uncoded response depends on Accept-Encoding too and a
  // cache has to know that.
  response.setHeader("Vary", "Accept-Encoding");
  // Several Accept-Encoding fields read as one list (RFC 9110 5.3).
  std::string accepted;
  for (const HeaderField& field : request.headers) {
    if (!EqualsIgnoringCase(field.name, "Accept-Encoding")) continue;
    if (!accepted.empty()) accepted += ',';
    accepted += field.value;
  }
  if (!AcceptsGzip(accepted)) return;
  response.body = GzipCompress(response.body);
  response.setHeader("Content-Encoding", "gzip");
}

}  // namespace RESTClient::sampleserver
