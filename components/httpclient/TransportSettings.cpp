/*
 * The two built-in defaults are set first, and each is then replaced by what its environment
 * variable yields through `lookup`.
 */
#include "TransportSettings.h"

#include "restclient/TransportOptions.h"
#include "settings/SecondsVariable.h"

namespace RESTClient::transport {

TransportSettings ReadTransportSettings(const char* (*lookup)(const char* name)) noexcept {
  TransportSettings settings{kTransportConnectTimeoutSeconds, kTransportDefaultLowSpeedSeconds};
  // The defaults are already in place, so a null `lookup` still returns settings that can be used.
  if (lookup == nullptr) return settings;
  settings.connectTimeoutSeconds =
      RESTClient::settings::ConnectTimeoutSecondsOf(lookup(kTransportConnectTimeoutVariable));
  settings.lowSpeedSeconds = RESTClient::settings::SecondsOfVariable(
      lookup(kTransportLowSpeedTimeVariable), 0, kTransportDefaultLowSpeedSeconds);
  return settings;
}

}  // namespace RESTClient::transport
