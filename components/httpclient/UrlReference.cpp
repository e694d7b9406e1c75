/*
 * Resolves a reference in three steps: both URLs are split into parts, the target's parts are
 * chosen from the reference or the base, and the result is written out in one pass. The parts are
 * views, not copies, so the text they were split from has to live until the last append. An absent
 * part is kept apart from an empty one throughout, because that decides both what is inherited and
 * which delimiters are written.
 */
#include "UrlReference.h"

#include <optional>

#include "AsciiText.h"

namespace RESTClient::transport {

namespace {

// The five parts of a URI reference (RFC 3986, appendix B); a part that is
// absent is no empty part.
struct Reference {
  std::optional<std::string_view> scheme;
  std::optional<std::string_view> authority;
  std::string_view path;
  std::optional<std::string_view> query;
  std::optional<std::string_view> fragment;
};

bool IsSchemeText(std::string_view text) noexcept {
  if (text.empty()) return false;
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(text.front())) return false;
  for (char c : text) {
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// False when what stands before the first ':' (ahead of any '/', '?' or
// '#') is no scheme.
bool Split(std::string_view text, Reference& out) noexcept {
  // Whichever delimiter comes first decides: in "a/b:c" the '/' precedes the ':', so the text has
  // no scheme and is all path.
  const size_t colon = text.find_first_of(":/?#");
  if (colon != std::string_view::npos && text[colon] == ':') {
    if (!IsSchemeText(text.substr(0, colon))) return false;
    out.scheme = text.substr(0, colon);
    text.remove_prefix(colon + 1);
  }
  if (text.substr(0, 2) == "//") {
    text.remove_prefix(2);
    const size_t end = text.find_first_of("/?#");
    out.authority = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  // The fragment is cut off before the query is looked for, so a '?' behind the '#' stays in the
  // fragment: "p#a?b" has the fragment "a?b" and no query.
  const size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    out.fragment = text.substr(hash + 1);
    text = text.substr(0, hash);
  }
  const size_t question = text.find('?');
  if (question != std::string_view::npos) {
    out.query = text.substr(question + 1);
    text = text.substr(0, question);
  }
  out.path = text;
  return true;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  // Every pass shortens `input`, so the loop ends. "/a/b/../c" first moves "/a" and "/b" to
  // `output`; "/../c" then becomes "/c" and takes "/b" back off, which leaves "/a/c".
  std::string output;
  while (!input.empty()) {
    if (input.substr(0, 3) == "../") {
      input.remove_prefix(3);
    } else if (input.substr(0, 2) == "./" || input.substr(0, 3) == "/./") {
      // "./" goes, and "/./" becomes "/".
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.substr(0, 4) == "/../" || input == "/..") {
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const size_t last = output.rfind('/');
      // With no segment left to take back, `output` just stays empty, so "/../x" becomes "/x" and
      // never climbs above the root.
      output.erase(last == std::string::npos ? 0 : last);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // The search starts at 1 because a leading '/' belongs to the segment being moved; from 0 it
      // would find that slash and move nothing.
      const size_t next = input.find('/', 1);
      output.append(input.substr(0, next));
      input = next == std::string_view::npos ? std::string_view() : input.substr(next);
    }
  }
  return output;
}

// RFC 3986, 5.2.3.
std::string Merge(const Reference& base, std::string_view path) {
  if (base.authority && base.path.empty()) return "/" + std::string(path);
  // The base's last segment is replaced: "/a/b" and "c" give "/a/c".
  const size_t slash = base.path.rfind('/');
  std::string merged(slash == std::string_view::npos ? std::string_view()
                                                     : base.path.substr(0, slash + 1));
  merged.append(path);
  return merged;
}

// A '%' passes through unchanged, so escapes already present are not encoded twice; a space
// becomes "%20".
void AppendEncoded(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    // A plain char may be negative, which would make the shift below index outside `kHex`.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

bool ResolveReference(std::string_view base, std::string_view reference, std::string& url) {
  Reference b;
  Reference r;
  if (!Split(base, b) || !b.scheme) return false;
  // `r`, and through it `t`, point into this string, so it must outlive both.
  std::string encoded;
  AppendEncoded(reference, encoded);
  if (!Split(encoded, r)) return false;

  Reference t;
  std::string path;
  if (r.scheme) {
    t.scheme = r.scheme;
    t.authority = r.authority;
    path = RemoveDotSegments(r.path);
    t.query = r.query;
  } else {
    t.scheme = b.scheme;
    if (r.authority) {
      t.authority = r.authority;
      path = RemoveDotSegments(r.path);
      t.query = r.query;
    } else {
      t.authority = b.authority;
      if (r.path.empty()) {
        path = b.path;
        // "?q" keeps the base's path but replaces its query; an empty reference or "#f" keeps
        // both.
        t.query = r.query ? r.query : b.query;
      } else {
        path = RemoveDotSegments(r.path.front() == '/' ? std::string(r.path) : Merge(b, r.path));
        t.query = r.query;
      }
    }
  }
  // The base's fragment is never inherited.
  t.fragment = r.fragment;

  // `t` may still point into `base`, so `url` must not be the string that `base` views.
  url.clear();
  for (char c : *t.scheme) url.push_back(LowerAscii(c));
  url.push_back(':');
  if (t.authority) {
    url.append("//");
    url.append(*t.authority);
  }
  url.append(path);
  // Tested for presence, not content, so an empty query keeps its '?'.
  if (t.query) {
    url.push_back('?');
    url.append(*t.query);
  }
  if (t.fragment) {
    url.push_back('#');
    url.append(*t.fragment);
  }
  return true;
}

}  // namespace RESTClient::transport
