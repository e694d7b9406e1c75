// The sample server's settings: the OAuth 2.0 clients it knows, the users
// of the password grant and the default token lifetime. Read from a
// `key = value` file (SettingsFile.cpp; README.md describes the format).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScopeSet.h"

namespace RESTClient::sampleserver {

inline constexpr int kDefaultTokenLifetimeSeconds = 300;
inline constexpr int kLongestTokenLifetimeSeconds = 24 * 60 * 60;

inline constexpr std::string_view kClientCredentialsGrant = "client_credentials";
inline constexpr std::string_view kPasswordGrant = "password";

struct ClientSettings {
  std::string id;
  std::optional<std::string> secret;  // none: a public client, known by its id alone
  ScopeSet grants;                    // grant types it may use
  ScopeSet scopes;                    // what it may ask for
  ScopeSet defaultScope;              // what it gets when it asks for none
  int tokenLifetimeSeconds = kDefaultTokenLifetimeSeconds;
};

struct UserSettings {
  std::string name;
  std::string password;
};

struct Settings {
  std::vector<ClientSettings> clients;
  std::vector<UserSettings> users;

  const ClientSettings* findClient(std::string_view id) const;
  const UserSettings* findUser(std::string_view name) const;
};

// The settings of `text`, or nothing with `error` set to "line N: what".
// Errors name keys and sections, never a value, so no secret is shown.
std::optional<Settings> ParseSettings(std::string_view text, std::string& error);
std::optional<Settings> LoadSettings(const std::string& path, std::string& error);

}  // namespace RESTClient::sampleserver
