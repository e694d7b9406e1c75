// The data-bound object component's import of a body into a DataTable,
// against the JSON library's own parse of the same bytes as the reference:
// the table the reference makes of its document by the component's rules
// (the shapes of a body, a key given twice keeping its last value, the
// depth and the caps) must be the imported one cell by cell (column names
// and types, row count, each cell's kind and value), or both must refuse.
// The reference refuses numbers beyond a double, which the import reads:
// such bodies are only checked for a sound result. It also ends its input
// at a NUL byte, which no JSON text holds: a body with one must be refused.
//
// The first byte chooses how the rest is placed: as the body, or nested in
// a few hundred levels of arrays (so that the depth limits are reached from
// small inputs) at the top, in a cell, or in a one-row object. A second
// import appends the body to a filled table: a failure leaves it as it
// was, a success adds the reference's rows.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "datatable/DataTable.h"
#include "gridlet/CGridletImport.h"
#include "gridlet/ImportCaps.h"
#include "gridlet/JsonTextCheck.h"
#include "restclient/GridletStatus.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"
#include "text/Utf8Encode.h"

namespace {

using namespace RESTClient;
using Json = nlohmann::ordered_json;
using RESTClient::fuzz::FuzzInput;

std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t point = text[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00u);
    }
    FUZZ_CHECK(point < 0xD800 || point > 0xDFFF);  // an import makes no unpaired surrogate
    text::AppendUtf8(out, point);
  }
  return out;
}

std::string Body(FuzzInput& input) {
  const uint32_t placement = input.choose(8);
  const size_t levels = size_t{input.choose(256)} * 3;
  const std::string payload(input.rest());
  const std::string open(levels, '[');
  const std::string close(levels, ']');
  switch (placement) {
    case 1:
      return open + payload + close;
    case 2:
      return "[{\"a\":" + open + payload + close + "}]";
    case 3:
      return "{\"a\":" + open + payload + close + ",\"b\":1}";
    default:
      return payload;  // most inputs
  }
}

// What the reference makes of the body.
struct Reference {
  enum class Verdict { kTable, kRefused, kUnknown } verdict = Verdict::kRefused;
  std::vector<std::string> columns;  // in the order first seen
  std::vector<const Json*> rows;     // objects of the document
  Json document;
};

// Follows the nesting without building anything: the deepest level, and
// the number of members of the top-level object (a key given twice counted
// twice: only an object of one member is a wrapper).
class Shape final : public nlohmann::json_sax<Json> {
 public:
  size_t deepest = 0;
  size_t topMembers = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override {
    if (depth_ == 1) ++topMembers;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Open() {
    deepest = std::max(deepest, ++depth_);
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  size_t depth_ = 0;
};

size_t DepthOf(const Json& value) {
  if (!value.is_structured()) return 0;
  size_t deepest = 0;
  for (const Json& member : value) deepest = std::max(deepest, DepthOf(member));
  return deepest + 1;
}

bool AllObjects(const Json& array) {
  for (const Json& element : array) {
    if (!element.is_object()) return false;
  }
  return true;
}

Reference ReferenceOf(const std::string& body) {
  Reference reference;
  // The library takes a NUL byte for the end of its input, so that it
  // accepts "[]\0garbage"; no JSON text holds one outside a string, nor
  // inside one unescaped.
  if (body.find('\0') != std::string::npos) return reference;
  Shape shape;
  if (!Json::sax_parse(body, &shape)) {
    // A syntax error, or a number the library cannot hold.
    try {
      const Json parsed = Json::parse(body);
    } catch (const Json::out_of_range&) {
      reference.verdict = Reference::Verdict::kUnknown;
    } catch (...) {
    }
    return reference;
  }
  if (shape.deepest > static_cast<size_t>(kGridletMaxDepth)) return reference;  // too deep
  reference.document = Json::parse(body);
  const Json& document = reference.document;
  if (document.is_array()) {
    if (!AllObjects(document)) return reference;
    for (const Json& row : document) reference.rows.push_back(&row);
  } else if (document.is_object()) {
    const bool wrapper =
        shape.topMembers == 1 && document.begin()->is_array() && AllObjects(*document.begin());
    if (wrapper) {
      for (const Json& row : *document.begin()) reference.rows.push_back(&row);
    } else {
      reference.rows.push_back(&document);
    }
  } else {
    return reference;  // no table
  }
  int64_t members = 0;
  for (const Json* row : reference.rows) {
    for (auto member = row->begin(); member != row->end(); ++member) {
      if (DepthOf(member.value()) > static_cast<size_t>(kGridletMaxCellDepth)) return reference;
      if (std::find(reference.columns.begin(), reference.columns.end(), member.key()) ==
          reference.columns.end()) {
        reference.columns.push_back(member.key());
      }
      ++members;
    }
  }
  if (!gridlet::TableWithinCaps(static_cast<int64_t>(reference.rows.size()),
                                static_cast<int64_t>(reference.columns.size()), members)) {
    return reference;
  }
  reference.verdict = Reference::Verdict::kTable;
  return reference;
}

int32_t KindOf(const Json& value) {
  if (value.is_null()) return kCellNull;
  if (value.is_string()) return kCellString;
  if (value.is_number()) return kCellNumber;
  if (value.is_boolean()) return kCellBoolean;
  return kCellJson;
}

void CheckCell(const DataTable& table, int32_t row, int32_t column, const Json* expected) {
  const std::optional<DataTable::Cell> cell = table.CellAt(row, column);
  FUZZ_CHECK(cell.has_value());
  if (expected == nullptr) {
    FUZZ_CHECK(cell->kind == kCellNull);  // no such member in the row
    return;
  }
  FUZZ_CHECK(cell->kind == KindOf(*expected));
  const std::string text = Utf8Of(cell->text);
  switch (cell->kind) {
    case kCellNull:
      FUZZ_CHECK(text.empty());
      break;
    case kCellString:
      FUZZ_CHECK(text == expected->get<std::string>());
      break;
    case kCellBoolean:
      FUZZ_CHECK(text == (expected->get<bool>() ? "true" : "false"));
      break;
    case kCellNumber:
      FUZZ_CHECK(gridlet::IsJsonNumber(cell->text));
      FUZZ_CHECK(Json::parse(text) == *expected);
      break;
    default:
      FUZZ_CHECK(gridlet::IsJsonContainer(cell->text, kGridletMaxCellDepth));
      FUZZ_CHECK(Json::parse(text) == *expected);
  }
}

// The column's type from the values the reference keeps in it.
int32_t TypeOf(const Reference& reference, const std::string& column) {
  int32_t type = kColumnUntyped;
  for (const Json* row : reference.rows) {
    const auto found = row->find(column);
    if (found == row->end() || found->is_null()) continue;
    const int32_t kind = KindOf(*found);
    type = type == kColumnUntyped || type == kind ? kind : kColumnMixed;
  }
  return type;
}

void CheckTable(const DataTable& table, const Reference& reference) {
  FUZZ_CHECK(table.RowCount() == static_cast<int32_t>(reference.rows.size()));
  FUZZ_CHECK(table.ColumnCount() == static_cast<int32_t>(reference.columns.size()));
  for (int32_t column = 0; column < table.ColumnCount(); ++column) {
    const std::string& name = reference.columns[static_cast<size_t>(column)];
    FUZZ_CHECK(Utf8Of(*table.ColumnName(column)) == name);
    FUZZ_CHECK(table.ColumnType(column) == TypeOf(reference, name));
    for (int32_t row = 0; row < table.RowCount(); ++row) {
      FUZZ_CHECK(table.RowState(row) == kRowUnchanged);
      const Json& object = *reference.rows[static_cast<size_t>(row)];
      const auto found = object.find(name);
      CheckCell(table, row, column, found == object.end() ? nullptr : &*found);
    }
  }
}

int32_t ImportInto(DataTable& table, const std::string& body, bool append) {
  CGridletImport* import = CGridletImport::Create(&table);
  FUZZ_CHECK(import != nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const auto length = static_cast<uint32_t>(body.size());
  const int32_t status = append ? import->Import2(bytes, length) : import->Import(bytes, length);
  import->Release();
  FUZZ_CHECK(status == kGridletImported ||
             (status <= kGridletFailed && status >= kGridletBeyondCaps));
  return status;
}

// A table with rows of every state and a key the body may share.
void FillSample(DataTable& table) {
  FUZZ_CHECK(table.AddColumn(u"a") == 0);
  for (int32_t row = 0; row < 3; ++row) {
    FUZZ_CHECK(table.AddRow() == row);
    FUZZ_CHECK(table.SetNumberText(row, 0, u"7"));
    if (row == 0) FUZZ_CHECK(table.AcceptChanges() == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const std::string body = Body(input);
  const Reference reference = ReferenceOf(body);

  DataTable table;
  const int32_t status = ImportInto(table, body, false);
  switch (reference.verdict) {
    case Reference::Verdict::kTable:
      FUZZ_CHECK(status == kGridletImported);
      CheckTable(table, reference);
      break;
    case Reference::Verdict::kRefused:
      FUZZ_CHECK(status != kGridletImported);
      FUZZ_CHECK(table.RowCount() == 0 && table.ColumnCount() == 0);
      break;
    case Reference::Verdict::kUnknown:
      break;
  }

  // Appended to a table of its own: all or nothing, the old rows' states kept.
  DataTable filled;
  FillSample(filled);
  const std::u16string before(*filled.JsonText());
  const int32_t appended = ImportInto(filled, body, true);
  FUZZ_CHECK((appended == kGridletImported) == (status == kGridletImported) ||
             appended == kGridletBeyondCaps);
  if (appended == kGridletImported) {
    FUZZ_CHECK(filled.RowState(0) == kRowUnchanged && filled.RowState(1) == kRowAdded);
    if (reference.verdict == Reference::Verdict::kTable) {
      FUZZ_CHECK(filled.RowCount() == 3 + static_cast<int32_t>(reference.rows.size()));
    }
  } else {
    FUZZ_CHECK(filled.RowCount() == 3);
    FUZZ_CHECK(*filled.JsonText() == before);
  }
  return 0;
}
