// OAuth 2.0 scopes (RFC 6749 3.3): a set of scope tokens, written as one
// space-separated text in sorted order.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

using ScopeSet = std::set<std::string, std::less<>>;

// The scope tokens of `text`, or nothing when it is no scope: empty, a
// token of other characters than %x21 / %x23-5B / %x5D-7E, or tokens not
// separated by exactly one space.
std::optional<ScopeSet> ParseScope(std::string_view text);
std::string FormatScope(const ScopeSet& scope);
bool IsSubset(const ScopeSet& part, const ScopeSet& whole);

}  // namespace RESTClient::sampleserver
