/*
 * Follows the reader's events as a state machine and stages rows and cells as they come. The shape
 * of the body, the count of open containers and whether a row is open decide if a value is a row,
 * a cell or part of a json cell. A key in a row picks the column for the value after it, while
 * containers inside a cell are rebuilt as compact text directly in the table's text buffer. Each
 * event returns true to go on; a stop records its outcome and returns false.
 */
#include "TableSaxHandler.h"

#include "JsonStringEscape.h"
#include "restclient/GridletStatus.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

TableSaxHandler::TableSaxHandler(StagedTable& table, bool objectIsOneRow)
    : table_(table), texts_(table.Texts()), objectIsOneRow_(objectIsOneRow) {}

// depth_ must still be that of the container around the value, so callers ask before counting a
// new one. In [{"a":[1]}] rowDepth_ is 2: the inner array begins at depth 2 and is a cell, the 1
// at depth 3 is nested.
TableSaxHandler::Place TableSaxHandler::PlaceOfValue() const {
  if (depth_ == 0) return Place::kTop;
  if (shape_ == Shape::kPendingWrapper && depth_ == 1) return Place::kFirstMember;
  if (inRow_) return depth_ == rowDepth_ ? Place::kCell : Place::kNested;
  return Place::kRowSlot;  // an element of the array of rows
}

bool TableSaxHandler::Stop(Outcome outcome) {
  outcome_ = outcome;
  return false;
}

bool TableSaxHandler::BeginRow() {
  if (!table_.BeginRow()) return Stop(Outcome::kBeyondCaps);
  inRow_ = true;
  return true;
}

bool TableSaxHandler::SetColumn(std::string_view key) {
  column_ = table_.ColumnFor(key);
  return column_ != StagedTable::kNoColumn || Stop(Outcome::kBeyondCaps);
}

// The top object's first member turned out not to open an array: the
// object is one row, and that member is its first cell.
bool TableSaxHandler::BecomeOneRow() {
  // The first key was held back in firstKey_ because no row existed to put it in. The row has to
  // begin before its column is set.
  shape_ = Shape::kOneRow;
  rowDepth_ = 1;
  return BeginRow() && SetColumn(firstKey_);
}

// Something other than an object where a row belongs.
bool TableSaxHandler::NotARowHere() {
  return Stop(shape_ == Shape::kWrapper ? Outcome::kParseAsOneRow : Outcome::kNotATable);
}

void TableSaxHandler::NestedSeparator() {
  NestedLevel& level = nested_.back();
  // In an object the key has written the separator already.
  if (level.isArray && level.members++ > 0) texts_.push_back(',');
}

bool TableSaxHandler::Scalar(int32_t kind, std::string_view text) {
  switch (PlaceOfValue()) {
    case Place::kTop:
      return Stop(Outcome::kNotATable);
    case Place::kRowSlot:
      return NotARowHere();
    case Place::kFirstMember:
      // Falls through afterwards, since column_ now belongs to the held key: in {"a":1} the 1
      // becomes the cell of "a".
      if (!BecomeOneRow()) return false;
      [[fallthrough]];
    case Place::kCell:
      table_.AddCell(column_, kind, kind == kCellNull ? std::string_view() : text);
      return true;
    case Place::kNested:
      NestedSeparator();
      if (kind == kCellString) {
        AppendJsonString(texts_, text);
      } else {
        texts_.append(text.data(), text.size());
      }
      return true;
  }
  return Stop(Outcome::kNotATable);
}

bool TableSaxHandler::StartContainer(bool isArray) {
  const Place place = PlaceOfValue();
  // Two limits: one for the whole body, one for the levels within a cell, where an array directly
  // in a cell is level 1.
  if (++depth_ > kGridletMaxDepth || (inRow_ && depth_ - rowDepth_ > kGridletMaxCellDepth)) {
    return Stop(Outcome::kTooDeep);
  }
  switch (place) {
    case Place::kTop:
      if (isArray) {
        shape_ = Shape::kRowsArray;
        // The array is depth 1 and its objects depth 2. A wrapper adds one level, hence the 3
        // below.
        rowDepth_ = 2;
      } else if (objectIsOneRow_) {
        shape_ = Shape::kOneRow;
        rowDepth_ = 1;
        return BeginRow();
      } else {
        shape_ = Shape::kPendingWrapper;
      }
      return true;
    case Place::kFirstMember:
      if (isArray) {
        shape_ = Shape::kWrapper;
        rowDepth_ = 3;
        return true;
      }
      if (!BecomeOneRow()) return false;
      break;  // the member's object is a json cell
    case Place::kRowSlot:
      if (isArray) return NotARowHere();
      return BeginRow();
    case Place::kCell:
      break;
    case Place::kNested:
      // Must run before the new level is pushed, because the comma belongs to the enclosing one.
      NestedSeparator();
      break;
  }
  nested_.push_back(NestedLevel{isArray, 0});
  texts_.push_back(isArray ? '[' : '{');
  return true;
}

bool TableSaxHandler::EndContainer(bool isArray) {
  if (inRow_ && depth_ > rowDepth_) {
    nested_.pop_back();
    texts_.push_back(isArray ? ']' : '}');
    // Only the cell's outermost container ends the cell. In {"a":[[1]]} as one row, rowDepth_ is
    // 1: the inner array closes at depth 3, the outer at depth 2 and completes it.
    if (depth_ == rowDepth_ + 1) table_.EndCell(column_, kCellJson);
  } else if (inRow_ && depth_ == rowDepth_) {
    inRow_ = false;
  } else if (shape_ == Shape::kPendingWrapper && depth_ == 1) {
    // "{}": one row without cells.
    shape_ = Shape::kOneRow;
    // Calls the table directly and leaves inRow_ false, because the object is closing and no
    // member can follow.
    if (!table_.BeginRow()) return Stop(Outcome::kBeyondCaps);
  }
  // Lowered last, as the tests above need the depth of the container that is closing.
  --depth_;
  return true;
}

bool TableSaxHandler::Null() {
  return Scalar(kCellNull, "null");
}

bool TableSaxHandler::Boolean(bool value) {
  return Scalar(kCellBoolean, value ? "true" : "false");
}

bool TableSaxHandler::Number(std::string_view text) {
  return Scalar(kCellNumber, text);
}

bool TableSaxHandler::String(std::string_view text) {
  return Scalar(kCellString, text);
}

bool TableSaxHandler::StartObject() {
  return StartContainer(false);
}

bool TableSaxHandler::EndObject() {
  return EndContainer(false);
}

bool TableSaxHandler::StartArray() {
  return StartContainer(true);
}

bool TableSaxHandler::EndArray() {
  return EndContainer(true);
}

bool TableSaxHandler::Key(std::string_view name) {
  if (inRow_ && depth_ == rowDepth_) return SetColumn(name);
  if (inRow_) {
    NestedLevel& level = nested_.back();
    // The comma is written with the key, so the value after it adds none.
    if (level.members++ > 0) texts_.push_back(',');
    AppendJsonString(texts_, name);
    texts_.push_back(':');
  } else if (shape_ == Shape::kPendingWrapper) {
    // Copied, because the key is needed again only at the next event, when the value shows the
    // shape.
    firstKey_.assign(name);
  } else if (shape_ == Shape::kWrapper) {
    return Stop(Outcome::kParseAsOneRow);  // a second member: no wrapper
  }
  return true;
}

}  // namespace RESTClient::gridlet
