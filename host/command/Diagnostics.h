// The lines restclient writes to stderr, each starting with its name.
#pragma once

#include <string>

namespace RESTClient::host {

void ReportError(const std::string& message);
void ReportWarning(const std::string& message);

}  // namespace RESTClient::host
