// No JSON library in this build: the own reader reads every body.
#include "JsonBackend.h"

namespace RESTClient::gridlet {

bool JsonLibraryPresent() {
  return false;
}

std::optional<JsonReadResult> ReadJsonWithLibrary(std::string_view, TableSaxHandler&, size_t) {
  return std::nullopt;
}

}  // namespace RESTClient::gridlet
