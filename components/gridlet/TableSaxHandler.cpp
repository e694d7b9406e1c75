#include "TableSaxHandler.h"

#include "GridletStatus.h"
#include "JsonStringEscape.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

namespace {

bool IsNumberByte(char byte) {
  return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == 'e' ||
         byte == 'E';
}

}  // namespace

TableSaxHandler::TableSaxHandler(StagedTable& table, const ParsePosition& position,
                                 bool objectIsOneRow)
    : table_(table), texts_(table.Texts()), position_(position), objectIsOneRow_(objectIsOneRow) {}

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

void TableSaxHandler::BeginRow() {
  table_.BeginRow();
  inRow_ = true;
}

// The top object's first member turned out not to open an array: the
// object is one row, and that member is its first cell.
void TableSaxHandler::BecomeOneRow() {
  shape_ = Shape::kOneRow;
  rowDepth_ = 1;
  BeginRow();
  column_ = table_.ColumnFor(firstKey_);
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

// The parser has just read the byte after the number (or reached the end
// of the body), so the number's text ends there and begins after the last
// byte before it that cannot be part of a number.
std::string_view TableSaxHandler::RawNumberText() const {
  const char* end = position_.cursor;
  if (!(end == position_.end && end > position_.begin && IsNumberByte(end[-1]))) --end;
  const char* begin = end;
  while (begin > position_.begin && IsNumberByte(begin[-1])) --begin;
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

bool TableSaxHandler::Scalar(int32_t kind, std::string_view text) {
  switch (PlaceOfValue()) {
    case Place::kTop:
      return Stop(Outcome::kNotATable);
    case Place::kRowSlot:
      return NotARowHere();
    case Place::kFirstMember:
      BecomeOneRow();
      [[fallthrough]];
    case Place::kCell:
      if (kind != kCellNull) texts_.append(text);  // a null cell has no text
      table_.EndCell(column_, kind);
      return true;
    case Place::kNested:
      NestedSeparator();
      if (kind == kCellString) {
        AppendJsonString(texts_, text);
      } else {
        texts_.append(text);
      }
      return true;
  }
  return Stop(Outcome::kNotATable);
}

bool TableSaxHandler::StartContainer(bool isArray) {
  const Place place = PlaceOfValue();
  if (++depth_ > kGridletMaxDepth) return Stop(Outcome::kTooDeep);
  switch (place) {
    case Place::kTop:
      if (isArray) {
        shape_ = Shape::kRowsArray;
        rowDepth_ = 2;
      } else if (objectIsOneRow_) {
        shape_ = Shape::kOneRow;
        rowDepth_ = 1;
        BeginRow();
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
      BecomeOneRow();
      break;  // the member's object is a json cell
    case Place::kRowSlot:
      if (isArray) return NotARowHere();
      BeginRow();
      return true;
    case Place::kCell:
      break;
    case Place::kNested:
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
    if (depth_ == rowDepth_ + 1) table_.EndCell(column_, kCellJson);
  } else if (inRow_ && depth_ == rowDepth_) {
    inRow_ = false;
  } else if (shape_ == Shape::kPendingWrapper && depth_ == 1) {
    // "{}": one row without cells.
    shape_ = Shape::kOneRow;
    table_.BeginRow();
  }
  --depth_;
  return true;
}

bool TableSaxHandler::null() {
  return Scalar(kCellNull, "null");
}

bool TableSaxHandler::boolean(bool value) {
  return Scalar(kCellBoolean, value ? "true" : "false");
}

bool TableSaxHandler::number_integer(nlohmann::json::number_integer_t) {
  return Scalar(kCellNumber, RawNumberText());
}

bool TableSaxHandler::number_unsigned(nlohmann::json::number_unsigned_t) {
  return Scalar(kCellNumber, RawNumberText());
}

// Not the parser's text: it puts the locale's decimal point in place of
// the body's ".".
bool TableSaxHandler::number_float(nlohmann::json::number_float_t, const std::string&) {
  return Scalar(kCellNumber, RawNumberText());
}

bool TableSaxHandler::string(std::string& value) {
  return Scalar(kCellString, value);
}

bool TableSaxHandler::binary(nlohmann::json::binary_t&) {
  return Stop(Outcome::kInvalidJson);  // not produced by JSON text
}

bool TableSaxHandler::start_object(std::size_t) {
  return StartContainer(false);
}

bool TableSaxHandler::end_object() {
  return EndContainer(false);
}

bool TableSaxHandler::start_array(std::size_t) {
  return StartContainer(true);
}

bool TableSaxHandler::end_array() {
  return EndContainer(true);
}

bool TableSaxHandler::key(std::string& name) {
  if (inRow_ && depth_ == rowDepth_) {
    column_ = table_.ColumnFor(name);
  } else if (inRow_) {
    NestedLevel& level = nested_.back();
    if (level.members++ > 0) texts_.push_back(',');
    AppendJsonString(texts_, name);
    texts_.push_back(':');
  } else if (shape_ == Shape::kPendingWrapper) {
    firstKey_.swap(name);
  } else if (shape_ == Shape::kWrapper) {
    return Stop(Outcome::kParseAsOneRow);  // a second member: no wrapper
  }
  return true;
}

bool TableSaxHandler::parse_error(std::size_t, const std::string&,
                                  const nlohmann::json::exception&) {
  return Stop(Outcome::kInvalidJson);
}

}  // namespace RESTClient::gridlet
