// Comparison of a presented secret with the one in the settings, in a time
// that does not depend on where the two first differ.
#pragma once

#include <string_view>

namespace RESTClient::sampleserver {

bool SecretsEqual(std::string_view presented, std::string_view expected);

}  // namespace RESTClient::sampleserver
