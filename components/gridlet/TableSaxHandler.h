// Receives the JSON parser's events for a body and stages its rows
// (StagedTable). The shapes of a body that make a table:
//
//   [ {...}, {...} ]    an array of objects: one row each
//   { "key": [ {...}, ... ] }
//                       an object of exactly one member whose value is an
//                       array of objects: the array's objects are the rows
//   { ... }             any other object: one row
//
// A row's keys become columns in the order first seen; values keep their
// kind, and arrays and objects inside a row become json cells with their
// compact text. Anything at the top other than an array or an object, and
// an element of the top array that is not an object, is no table.
//
// An object is seen as a wrapped array as soon as its first member's value
// opens an array. When the object turns out to be something else (a
// second member, an element that is not an object), the handler asks for
// the body to be parsed again with the top object as one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StagedTable.h"
#include "TrackingIterator.h"

namespace RESTClient::gridlet {

class TableSaxHandler {
 public:
  enum class Outcome { kTable, kInvalidJson, kNotATable, kTooDeep, kParseAsOneRow };

  // With `objectIsOneRow` a top-level object is always one row.
  TableSaxHandler(StagedTable& table, const ParsePosition& position, bool objectIsOneRow);

  // Valid once the parser has returned.
  Outcome Result() const { return outcome_; }

  // The parser's SAX interface (nlohmann::json::json_sax_t).
  bool null();
  bool boolean(bool value);
  bool number_integer(nlohmann::json::number_integer_t value);
  bool number_unsigned(nlohmann::json::number_unsigned_t value);
  bool number_float(nlohmann::json::number_float_t value, const std::string& parsedText);
  bool string(std::string& value);
  bool binary(nlohmann::json::binary_t& value);
  bool start_object(std::size_t elements);
  bool key(std::string& name);
  bool end_object();
  bool start_array(std::size_t elements);
  bool end_array();
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::json::exception& error);

 private:
  enum class Shape { kNone, kRowsArray, kPendingWrapper, kWrapper, kOneRow };
  // Where a value that begins now stands.
  enum class Place { kTop, kFirstMember, kRowSlot, kCell, kNested };
  struct NestedLevel {
    bool isArray;
    uint32_t members;
  };

  Place PlaceOfValue() const;
  bool Scalar(int32_t kind, std::string_view text);
  bool StartContainer(bool isArray);
  bool EndContainer(bool isArray);
  void BeginRow();
  void BecomeOneRow();
  bool NotARowHere();
  void NestedSeparator();
  std::string_view RawNumberText() const;
  bool Stop(Outcome outcome);

  StagedTable& table_;
  std::string& texts_;
  const ParsePosition& position_;
  const bool objectIsOneRow_;
  Outcome outcome_ = Outcome::kTable;

  Shape shape_ = Shape::kNone;
  int32_t depth_ = 0;     // open arrays and objects
  int32_t rowDepth_ = 0;  // depth inside a row's object
  bool inRow_ = false;
  uint32_t column_ = 0;   // the column of the current member of the row
  std::string firstKey_;  // of a top object while its shape is open
  std::vector<NestedLevel> nested_;
};

}  // namespace RESTClient::gridlet
