#include "Diagnostics.h"

#include <cstdio>

namespace RESTClient::host {

void ReportError(const std::string& message) {
  std::fprintf(stderr, "restclient: %s\n", message.c_str());
}

void ReportWarning(const std::string& message) {
  std::fprintf(stderr, "restclient: warning: %s\n", message.c_str());
}

}  // namespace RESTClient::host
