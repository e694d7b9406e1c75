#include "TableParser.h"

#include <string_view>

#include "GridletGuard.h"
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

// 0, a status, or 1 when the top object must be read again as one row.
int32_t Parse(std::string_view body, StagedTable& table, bool objectIsOneRow) {
  table.Clear();
  TableSaxHandler handler(table, objectIsOneRow);
  switch (ReadJson(body, handler)) {
    case JsonReadResult::kRead:
      return 0;
    case JsonReadResult::kInvalid:
      return kGridletInvalidJson;
    case JsonReadResult::kStopped:
      break;
  }
  if (handler.Result() == TableSaxHandler::Outcome::kParseAsOneRow) return 1;
  return StatusOf(handler.Result());
}

}  // namespace

int32_t ParseTable(const uint8_t* bytes, uint32_t length, StagedTable& table) noexcept {
  return GuardedParse([&]() -> int32_t {
    const std::string_view body(reinterpret_cast<const char*>(bytes), length);
    table.ReserveTexts(length);
    int32_t status = Parse(body, table, false);
    if (status == 1) status = Parse(body, table, true);
    return status;
  });
}

}  // namespace RESTClient::gridlet
