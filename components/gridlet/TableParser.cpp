/*
 * Parses a body into a staged table, with the JSON library or the own reader, and folds the
 * reader's result and the handler's outcome into one status. A first pass lets a top object be a
 * wrapper around an array of rows; if the handler finds that it is not, a second pass takes the
 * object as one row. Each read starts with a cleared table and a new handler, so nothing of an
 * abandoned read remains.
 */
#include "TableParser.h"

#include <optional>
#include <string_view>

#include "GridletGuard.h"
#include "JsonBackend.h"
#include "JsonReader.h"
#include "TableSaxHandler.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

namespace {

int32_t StatusOf(TableSaxHandler::Outcome outcome) {
  switch (outcome) {
    case TableSaxHandler::Outcome::kTable:
      return 0;
    case TableSaxHandler::Outcome::kNotATable:
      return kGridletNotATable;
    case TableSaxHandler::Outcome::kTooDeep:
      return kGridletTooDeep;
    case TableSaxHandler::Outcome::kBeyondCaps:
      return kGridletBeyondCaps;
    case TableSaxHandler::Outcome::kParseAsOneRow:
      break;
  }
  return kGridletFailed;
}

int32_t StatusOfRead(JsonReadResult read, const TableSaxHandler& handler) {
  switch (read) {
    case JsonReadResult::kRead:
      return 0;
    case JsonReadResult::kInvalid:
      return kGridletInvalidJson;
    case JsonReadResult::kStopped:
      break;
  }
  // The 1 is internal and must be picked out first, because StatusOf would report this outcome as
  // kGridletFailed.
  if (handler.Result() == TableSaxHandler::Outcome::kParseAsOneRow) return 1;
  return StatusOf(handler.Result());
}

// 0, a status, or 1 when the top object must be read again as one row.
int32_t Parse(std::string_view body, StagedTable& table, bool objectIsOneRow, bool library,
              size_t pieceBytes) {
  if (library) {
    table.Clear();
    TableSaxHandler handler(table, objectIsOneRow);
    // An empty optional means that the library gave no answer. The own reader then starts over
    // below, after a second Clear.
    if (const std::optional<JsonReadResult> read = ReadJsonWithLibrary(body, handler, pieceBytes)) {
      return StatusOfRead(*read, handler);
    }
  }
  table.Clear();
  TableSaxHandler handler(table, objectIsOneRow);
  return StatusOfRead(ReadJson(body, handler), handler);
}

int32_t ParseWith(const uint8_t* bytes, uint32_t length, StagedTable& table, bool library,
                  size_t pieceBytes) noexcept {
  return GuardedParse([&]() -> int32_t {
    const std::string_view body(reinterpret_cast<const char*>(bytes), length);
    table.SetBody(body);
    int32_t status = Parse(body, table, false, library, pieceBytes);
    // {"a":[{"x":1}],"b":2} comes here: the key "b" stops the first pass. With the flag true the
    // handler never takes the wrapper shape, so it cannot ask for a third pass.
    if (status == 1) status = Parse(body, table, true, library, pieceBytes);
    return status;
  });
}

}  // namespace

int32_t ParseTable(const uint8_t* bytes, uint32_t length, StagedTable& table,
                   size_t libraryPieceBytes) noexcept {
  return ParseWith(bytes, length, table, true, libraryPieceBytes);
}

int32_t ParseTableWithOwnReader(const uint8_t* bytes, uint32_t length,
                                StagedTable& table) noexcept {
  return ParseWith(bytes, length, table, false, 0);
}

}  // namespace RESTClient::gridlet
