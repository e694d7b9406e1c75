// The settings file: `key = value` lines; `[client ID]` and `[user NAME]`
// open a section; `#` or `;` opens a comment line. Keys before the first
// section are the defaults.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Settings.h"

namespace RESTClient::sampleserver {

namespace {

// 1 << 20 is 1,048,576 bytes. LoadSettings compares the text with it after reading, so a file of
// exactly that size still passes.
constexpr size_t kLongestFile = 1 << 20;

// The line number stays with the value because values are judged only after the whole file is
// split, and an error must still name the line.
struct Entry {
  std::string value;
  int line = 0;
};

enum class SectionKind { kDefaults, kClient, kUser };

struct Section {
  SectionKind kind = SectionKind::kDefaults;
  std::string name;
  int line = 0;
  // std::less<> lets Find and contains look up a string_view without first building a std::string.
  std::map<std::string, Entry, std::less<>> entries;
};

// Thrown by the helpers below and caught in ParseSettings, which turns it into the `error` text.
// It does not derive from std::exception, so a handler for that type would miss it.
struct Failure {
  std::string message;
};

// Strips spaces and tabs only, so a '\r' stays. The result is a view into the caller's text and
// lives no longer than that text.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string At(int line) {
  return "line " + std::to_string(line) + ": ";
}

std::string Shown(const Section& section) {
  switch (section.kind) {
    case SectionKind::kClient:
      return "[client " + section.name + "]";
    case SectionKind::kUser:
      return "[user " + section.name + "]";
    case SectionKind::kDefaults:
      break;
  }
  return "the defaults";
}

// Each kind of section has its own list, so `secret` before the first section is refused. A new
// key must be listed here as well as read below, or ReadSections rejects it.
bool IsKnownKey(SectionKind kind, std::string_view key) {
  static constexpr std::string_view kDefaultKeys[] = {"token_lifetime"};
  static constexpr std::string_view kClientKeys[] = {"secret", "grants", "scopes", "default_scope",
                                                     "token_lifetime"};
  static constexpr std::string_view kUserKeys[] = {"password"};
  const auto known = [&](const auto& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
  };
  switch (kind) {
    case SectionKind::kDefaults:
      return known(kDefaultKeys);
    case SectionKind::kClient:
      return known(kClientKeys);
    case SectionKind::kUser:
      return known(kUserKeys);
  }
  return false;
}

bool HasControlCharacter(std::string_view text) {
  // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there and
  // count as below 0x20.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The caller has checked that the header starts with '[' and ends with ']', so it has at least two
// characters and size() - 2 cannot wrap. "[]" gets through that check and fails here as an unknown
// kind.
Section OpenSection(std::string_view header, int line) {
  // "[client ID]" or "[user NAME]"
  const std::string_view inner = Trim(header.substr(1, header.size() - 2));
  // Only the first blank divides kind from name: "[client my app]" gives the kind "client" and the
  // name "my app".
  const size_t space = inner.find_first_of(" \t");
  const std::string_view kind = inner.substr(0, space);
  const std::string_view name =
      space == std::string_view::npos ? std::string_view() : Trim(inner.substr(space));
  Section section;
  section.line = line;
  if (kind == "client") {
    section.kind = SectionKind::kClient;
  } else if (kind == "user") {
    section.kind = SectionKind::kUser;
  } else {
    throw Failure{At(line) + "a section is [client ID] or [user NAME]"};
  }
  if (name.empty()) throw Failure{At(line) + "[" + std::string(kind) + "] needs a name"};
  section.name = name;
  return section;
}

// Splits the text and checks its form and its keys; what the values mean is left to Read. The
// first element is the defaults section even for an empty text, which Read relies on when it takes
// front().
std::vector<Section> ReadSections(std::string_view text) {
  std::vector<Section> sections(1);  // the defaults
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    // The last line may lack a '\n': find then gives npos and min turns it into the text's size.
    // For "a\nb" the lines are 0 to 1 and 2 to 3, and start becomes 4, which ends the loop.
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view content = text.substr(start, end - start);
    start = end + 1;
    ++line;
    // Must come before the control character check, which would otherwise refuse each line of a
    // file with "\r\n" endings.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    content = Trim(content);
    if (content.empty() || content.front() == '#' || content.front() == ';') continue;
    // Comment lines were skipped above and may hold anything. A tab counts as a control character
    // too, so tabs are accepted at the ends of a line but not inside it.
    if (HasControlCharacter(content)) throw Failure{At(line) + "holds a control character"};
    if (content.front() == '[') {
      if (content.back() != ']') throw Failure{At(line) + "a section header ends with ']'"};
      sections.push_back(OpenSection(content, line));
      continue;
    }
    // The first '=' divides, so a value may contain more of them: "secret = a=b" gives "a=b". A
    // '#' after the start of the line is likewise part of the value.
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      throw Failure{At(line) + "expected 'key = value' or a [section]"};
    }
    const std::string_view key = Trim(content.substr(0, equals));
    // This reference would dangle after a push_back on `sections`, so it is taken afresh for each
    // key line.
    Section& section = sections.back();
    if (!IsKnownKey(section.kind, key)) {
      throw Failure{At(line) + "unknown key '" + std::string(key) + "' in " + Shown(section)};
    }
    if (section.entries.contains(key)) {
      throw Failure{At(line) + "'" + std::string(key) + "' given twice in " + Shown(section)};
    }
    // "key =" is stored with an empty value; whether that is allowed is decided where the key is
    // read.
    section.entries.emplace(std::string(key),
                            Entry{std::string(Trim(content.substr(equals + 1))), line});
  }
  return sections;
}

// The pointer refers into the section's own map, so the section must outlive its use. Null means
// that the key was not given, which differs from an empty value.
const Entry* Find(const Section& section, std::string_view key) {
  const auto found = section.entries.find(key);
  return found == section.entries.end() ? nullptr : &found->second;
}

int Lifetime(const Entry& entry) {
  int seconds = 0;
  const char* end = entry.value.data() + entry.value.size();
  const auto [stop, error] = std::from_chars(entry.value.data(), end, seconds);
  // from_chars stops at the first character that is no digit, so `stop != end` refuses "300s", and
  // `error` catches a number too big for int. 86400 passes, 86401 does not.
  if (entry.value.empty() || error != std::errc() || stop != end || seconds < 1 ||
      seconds > kLongestTokenLifetimeSeconds) {
    throw Failure{At(entry.line) + "token_lifetime is whole seconds from 1 to " +
                  std::to_string(kLongestTokenLifetimeSeconds)};
  }
  return seconds;
}

ScopeSet Tokens(const Entry& entry, std::string_view key) {
  std::optional<ScopeSet> tokens = ParseScope(entry.value);
  if (!tokens) throw Failure{At(entry.line) + std::string(key) + " is a space-separated list"};
  return *tokens;
}

// Builds one client and throws at the first rule it breaks. TokenRoute.cpp uses the result without
// checking these rules again.
ClientSettings ReadClient(const Section& section, int defaultLifetime) {
  ClientSettings client;
  client.id = section.name;
  if (const Entry* secret = Find(section, "secret")) {
    if (secret->value.empty()) {
      throw Failure{At(secret->line) + "an empty secret; leave the line out for a public client"};
    }
    client.secret = secret->value;
  }
  const Entry* grants = Find(section, "grants");
  const Entry* scopes = Find(section, "scopes");
  // A missing key has no line of its own, so the error names the section's header.
  if (grants == nullptr || scopes == nullptr) {
    throw Failure{At(section.line) + Shown(section) + " needs grants and scopes"};
  }
  client.grants = Tokens(*grants, "grants");
  for (const std::string& grant : client.grants) {
    if (grant != kClientCredentialsGrant && grant != kPasswordGrant) {
      throw Failure{At(grants->line) + "unknown grant '" + grant +
                    "' (client_credentials, password)"};
    }
  }
  // RFC 6749 4.4: the client credentials grant is for confidential clients.
  if (!client.secret && client.grants.contains(kClientCredentialsGrant)) {
    throw Failure{At(grants->line) + "a public client (no secret) cannot use client_credentials"};
  }
  client.scopes = Tokens(*scopes, "scopes");
  // Without default_scope, a client that asks for no scope gets all it may have. With scopes "read
  // write" and default_scope "read" it gets "read". The token route hands out defaultScope
  // unchecked, so the subset test here is what keeps it within scopes.
  client.defaultScope = client.scopes;
  if (const Entry* defaultScope = Find(section, "default_scope")) {
    client.defaultScope = Tokens(*defaultScope, "default_scope");
    if (!IsSubset(client.defaultScope, client.scopes)) {
      throw Failure{At(defaultScope->line) + "default_scope must be part of scopes"};
    }
  }
  const Entry* lifetime = Find(section, "token_lifetime");
  client.tokenLifetimeSeconds = lifetime != nullptr ? Lifetime(*lifetime) : defaultLifetime;
  return client;
}

UserSettings ReadUser(const Section& section) {
  const Entry* password = Find(section, "password");
  if (password == nullptr || password->value.empty()) {
    throw Failure{At(section.line) + Shown(section) + " needs a password"};
  }
  return {section.name, password->value};
}

// Works in two passes: the whole text is split first, then each section is interpreted. A
// malformed line near the end is therefore reported before a bad value near the top.
Settings Read(std::string_view text) {
  const std::vector<Section> sections = ReadSections(text);
  const Entry* lifetime = Find(sections.front(), "token_lifetime");
  const int defaultLifetime =
      lifetime != nullptr ? Lifetime(*lifetime) : kDefaultTokenLifetimeSeconds;
  Settings settings;
  for (const Section& section : sections) {
    if (section.kind == SectionKind::kClient) {
      // findClient returns the first match, so a second section of the same ID would never take
      // effect; it is refused instead. Clients and users are separate lists and may share a name.
      if (settings.findClient(section.name) != nullptr) {
        throw Failure{At(section.line) + Shown(section) + " given twice"};
      }
      settings.clients.push_back(ReadClient(section, defaultLifetime));
    } else if (section.kind == SectionKind::kUser) {
      if (settings.findUser(section.name) != nullptr) {
        throw Failure{At(section.line) + Shown(section) + " given twice"};
      }
      settings.users.push_back(ReadUser(section));
    }
  }
  return settings;
}

}  // namespace

// The match is exact and the pointer refers into `clients`, so it holds only while that vector is
// unchanged.
const ClientSettings* Settings::findClient(std::string_view id) const {
  for (const ClientSettings& client : clients) {
    if (client.id == id) return &client;
  }
  return nullptr;
}

const UserSettings* Settings::findUser(std::string_view name) const {
  for (const UserSettings& user : users) {
    if (user.name == name) return &user;
  }
  return nullptr;
}

// `error` is written only on failure; after a success it keeps what the caller had in it.
std::optional<Settings> ParseSettings(std::string_view text, std::string& error) {
  try {
    return Read(text);
  } catch (const Failure& failure) {
    error = failure.message;
    return std::nullopt;
  }
}

std::optional<Settings> LoadSettings(const std::string& path, std::string& error) {
  std::error_code ignored;
  std::ifstream file;
  // A missing file, a folder and a failed query all leave the stream closed and end in the same
  // error. Binary mode keeps the bytes as they are, and ReadSections deals with "\r\n" itself.
  if (std::filesystem::is_regular_file(path, ignored)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream content;
  // Copying an empty file sets the fail bit of `content`, not the bad bit of `file`, so an empty
  // file yields settings with no clients and no users.
  content << file.rdbuf();
  const std::string text = content.str();
  if (file.bad() || text.size() > kLongestFile) {
    error = "cannot read " + path + " (at most 1 MiB)";
    return std::nullopt;
  }
  std::optional<Settings> settings = ParseSettings(text, error);
  if (!settings) error = path + ": " + error;
  return settings;
}

}  // namespace RESTClient::sampleserver
