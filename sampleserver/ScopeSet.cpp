/*
 * Reads and writes scope texts by way of a sorted set. Duplicates and order vanish on the way: "b
 * a b" parses to two tokens and is written as "a b".
 */
#include "ScopeSet.h"

#include <algorithm>

namespace RESTClient::sampleserver {

namespace {

bool IsScopeCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x21 && byte <= 0x7E && byte != '"' && byte != '\\';
}

}  // namespace

std::optional<ScopeSet> ParseScope(std::string_view text) {
  ScopeSet scope;
  size_t start = 0;
  for (;;) {
    // Without a further space, find gives npos and min turns it into the text's end, which marks
    // the last token.
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view token = text.substr(start, end - start);
    // An empty token means empty text or a leading, trailing or doubled space; "a " fails on its
    // second round.
    if (token.empty() || !std::all_of(token.begin(), token.end(), IsScopeCharacter)) {
      return std::nullopt;
    }
    scope.emplace(token);
    if (end == text.size()) return scope;
    start = end + 1;
  }
}

std::string FormatScope(const ScopeSet& scope) {
  std::string text;
  for (const std::string& token : scope) {
    if (!text.empty()) text += ' ';
    text += token;
  }
  return text;
}

bool IsSubset(const ScopeSet& part, const ScopeSet& whole) {
  // std::includes needs both ranges sorted alike, which the sets ensure. An empty part is a subset
  // of any whole.
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace RESTClient::sampleserver
