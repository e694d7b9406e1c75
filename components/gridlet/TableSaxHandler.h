// Receives the JSON reader's events for a body (JsonReader.h) and stages
// its rows (StagedTable). The shapes of a body that make a table:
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
// the body to be read again with the top object as one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StagedTable.h"

namespace RESTClient::gridlet {

class TableSaxHandler {
 public:
  enum class Outcome { kTable, kNotATable, kTooDeep, kBeyondCaps, kParseAsOneRow };

  // With `objectIsOneRow` a top-level object is always one row.
  TableSaxHandler(StagedTable& table, bool objectIsOneRow);

  // What the handler made of the events so far: kTable unless it stopped.
  Outcome Result() const { return outcome_; }

  // The reader's events (JsonReader.h).
  bool Null();
  bool Boolean(bool value);
  bool Number(std::string_view text);
  bool String(std::string_view text);
  bool Key(std::string_view name);
  bool StartObject();
  bool EndObject();
  bool StartArray();
  bool EndArray();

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
  bool BeginRow();
  bool BecomeOneRow();
  bool SetColumn(std::string_view key);
  bool NotARowHere();
  void NestedSeparator();
  bool Stop(Outcome outcome);

  StagedTable& table_;
  StagedTable::TextBuffer& texts_;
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
