// The JSON library that the import reads bodies with ahead of its own reader
// (JsonReader.h), chosen by CMake: simdjson with RESTCLIENT_GRIDLET_SIMDJSON
// where it exists (JsonBackendSimdjson.cpp), none otherwise
// (JsonBackendNone.cpp, the shipped build and Windows). The library must give the handler exactly
// the events the own reader gives, so it answers only for bodies it has read in full or up to the
// handler's stop; for anything else (no array at the top, a body that is not JSON, a piece beyond
// its memory bound) it leaves the body to the own reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "JsonReader.h"

namespace RESTClient::gridlet {

class TableSaxHandler;

// A body is parsed in pieces of whole elements of its top array of at least
// this many bytes, so that the library's index of a piece stays small
// whatever the body's size.
inline constexpr size_t kJsonLibraryPieceBytes = size_t{1} << 20;

// Whether the build has a library (false: JsonReadWithLibrary never reads).
bool JsonLibraryPresent();

// kRead or kStopped as ReadJson would answer, after the same events; nullopt
// when the library leaves the body to ReadJson: then the events handed so
// far are void, and the body must be read again from its start with a new
// handler and an empty table.
std::optional<JsonReadResult> ReadJsonWithLibrary(std::string_view body, TableSaxHandler& handler,
                                                  size_t pieceBytes = kJsonLibraryPieceBytes);

}  // namespace RESTClient::gridlet
