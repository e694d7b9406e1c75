// The texts of --help and --version.
#pragma once

#include <string>

namespace RESTClient::host {

std::string UsageText();
std::string VersionText();

}  // namespace RESTClient::host
