#include "TableParser.h"

#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "GridletStatus.h"
#include "TableSaxHandler.h"
#include "TrackingIterator.h"

namespace RESTClient::gridlet {

namespace {

int32_t StatusOf(TableSaxHandler::Outcome outcome) {
  switch (outcome) {
    case TableSaxHandler::Outcome::kTable:
      return 0;
    case TableSaxHandler::Outcome::kInvalidJson:
      return kGridletInvalidJson;
    case TableSaxHandler::Outcome::kNotATable:
      return kGridletNotATable;
    case TableSaxHandler::Outcome::kTooDeep:
      return kGridletTooDeep;
    case TableSaxHandler::Outcome::kParseAsOneRow:
      break;
  }
  return kGridletFailed;
}

TableSaxHandler::Outcome Parse(const char* begin, const char* end, StagedTable& table,
                               bool objectIsOneRow) {
  table.Clear();
  ParsePosition position{begin, end, begin};
  TableSaxHandler handler(table, position, objectIsOneRow);
  // The parser skips a byte order mark itself; strict: nothing but white space may
  // follow the value.
  const bool parsed = nlohmann::json::sax_parse(TrackingIterator(begin, &position),
                                                TrackingIterator(end, &position), &handler,
                                                nlohmann::json::input_format_t::json, true, false);
  if (!parsed && handler.Result() == TableSaxHandler::Outcome::kTable) {
    return TableSaxHandler::Outcome::kInvalidJson;
  }
  return handler.Result();
}

}  // namespace

int32_t ParseTable(const uint8_t* bytes, uint32_t length, StagedTable& table) noexcept {
  try {
    const char* begin = reinterpret_cast<const char*>(bytes);
    const char* end = begin + length;
    table.ReserveTexts(length);
    TableSaxHandler::Outcome outcome = Parse(begin, end, table, false);
    if (outcome == TableSaxHandler::Outcome::kParseAsOneRow) {
      outcome = Parse(begin, end, table, true);
    }
    return StatusOf(outcome);
  } catch (const std::bad_alloc&) {
    return kGridletOutOfMemory;
  } catch (const std::length_error&) {
    return kGridletTooLarge;  // a count beyond an index, or a text beyond a string
  } catch (...) {
    return kGridletFailed;
  }
}

}  // namespace RESTClient::gridlet
