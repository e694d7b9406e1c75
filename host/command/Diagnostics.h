// The lines restclient writes to stderr, each starting with its name. -s
// silences them, -s -S all but the errors; -v is apart (VerboseLog.h).
#pragma once

#include <string>

namespace RESTClient::host {

enum class MessageLevel {
  kAll,         // the default
  kErrorsOnly,  // -s -S
  kNone,        // -s
};

// From the moment it is called; before, every message is shown.
void SetMessageLevel(MessageLevel level);

void ReportError(const std::string& message);
void ReportWarning(const std::string& message);

}  // namespace RESTClient::host
