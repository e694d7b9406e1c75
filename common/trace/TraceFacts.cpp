/*
 * Writes the facts of an exchange as lines of a trace file, reads such lines back, and hides
 * secrets in URLs. AppendRedirect masks its URL and hands the text to Append, which formats the
 * line and writes it. Append itself masks nothing, so a caller with a URL passes it through
 * MaskedUrl first. The file is opened and closed for each fact, so no handle is kept between
 * calls.
 */
#include "TraceFacts.h"

#include "restclient/CredentialNames.h"

namespace RESTClient::trace {

namespace {

constexpr std::string_view kMask = "\xE2\x80\xA6";  // "…"

// "a=1&password=x" with the values of credential names masked.
std::string MaskedQuery(std::string_view query) {
  // Without a further '&', substr(0, npos) takes the rest, so the last pair passes the same check
  // before the return.
  std::string out;
  while (true) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && transport::IsCredentialName(pair.substr(0, equals))) {
      out.append(pair.substr(0, equals + 1)).append(kMask);
    } else {
      out.append(pair);
    }
    if (end == std::string_view::npos) return out;
    out += '&';
    query.remove_prefix(end + 1);
  }
}

// A cut at `limit` bytes that splits no UTF-8 sequence.
size_t CutAt(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  // text[cut] is the first byte left out. While it is a continuation byte the cut moves back: with
  // a limit of 2048, a three-byte character at 2046 to 2048 is dropped whole.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

std::string FormatFact(std::string_view word, std::string_view text) {
  text = text.substr(0, CutAt(text, kMaxFactTextBytes));
  std::string line;
  line.reserve(word.size() + text.size() + 2);
  line.append(word).push_back(' ');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // One byte replaces one byte, so the reserved size holds. A newline kept in the text would
    // make ParseFacts see two facts.
    line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  line.push_back('\n');
  return line;
}

std::vector<Fact> ParseFacts(std::string_view bytes) {
  std::vector<Fact> facts;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    if (!line.empty()) {
      const size_t blank = line.find(' ');
      Fact& fact = facts.emplace_back();
      fact.word = line.substr(0, blank);
      if (blank != std::string_view::npos) fact.text = line.substr(blank + 1);
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return facts;
}

std::string MaskedUrl(std::string_view url) {
  std::string out;
  const size_t scheme = url.find("://");
  const size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::string_view authority = url.substr(
      authorityStart, authorityEnd == std::string_view::npos ? std::string_view::npos
                                                             : authorityEnd - authorityStart);
  // The last '@' ends the user information and the first ':' in it starts the password, so
  // "u:p@q:r@host" becomes "u:…@host".
  const size_t at = authority.rfind('@');
  out.append(url.substr(0, authorityStart));
  if (at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    const size_t colon = userInfo.find(':');
    out.append(userInfo.substr(0, colon));
    if (colon != std::string_view::npos) out.append(":").append(kMask);
    out.append(authority.substr(at));
  } else {
    out.append(authority);
  }
  if (authorityEnd == std::string_view::npos) return out;
  std::string_view rest = url.substr(authorityEnd);
  const size_t question = rest.find('?');
  if (question == std::string_view::npos) return out.append(rest);
  out.append(rest.substr(0, question + 1));
  rest.remove_prefix(question + 1);
  // Split off first, or a fragment would count as part of the last parameter's value and vanish
  // when that is masked.
  const size_t hash = rest.find('#');
  out.append(MaskedQuery(rest.substr(0, hash)));
  if (hash != std::string_view::npos) out.append(rest.substr(hash));
  return out;
}

void TraceFile::Append(std::string_view word, std::string_view text) const noexcept {
  if (path_.empty()) return;
  try {
    const std::string line = FormatFact(word, text);
    // One write of the whole line in append mode: lines of several writers
    // do not interleave.
    std::FILE* file = OpenForAppend();
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  } catch (...) {
    // Without memory the fact is lost; the exchange goes on.
  }
}

void TraceFile::AppendRedirect(int32_t status, std::string_view url) const noexcept {
  if (!enabled()) return;
  try {
    // Building the text can throw before Append's own handler is reached, hence the try here.
    Append(kRedirectFact, std::to_string(status) + " " + MaskedUrl(url));
  } catch (...) {
    // Without memory the fact is lost; the exchange goes on.
  }
}

}  // namespace RESTClient::trace
