/*
 * Writes one-line messages to stderr, filtered by a level shared by the whole process: errors pass
 * unless it is kNone, warnings only at kAll, and a filtered message is dropped.
 */
#include "Diagnostics.h"

#include <cstdio>

namespace RESTClient::host {

namespace {

MessageLevel messageLevel = MessageLevel::kAll;

}  // namespace

void SetMessageLevel(MessageLevel level) {
  messageLevel = level;
}

void ReportError(const std::string& message) {
  if (messageLevel == MessageLevel::kNone) return;
  std::fprintf(stderr, "restclient: %s\n", message.c_str());
}

void ReportWarning(const std::string& message) {
  if (messageLevel != MessageLevel::kAll) return;
  std::fprintf(stderr, "restclient: warning: %s\n", message.c_str());
}

}  // namespace RESTClient::host
