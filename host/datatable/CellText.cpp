#include "CellText.h"

#include <cstdint>

#include "gridlet/JsonTextCheck.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient {

bool IsJsonNumber(std::u16string_view text) noexcept {
  return gridlet::IsJsonNumber(text);
}

bool IsJsonContainer(std::u16string_view text) noexcept {
  return gridlet::IsJsonContainer(text, SIZE_MAX);
}

bool FitsCellKind(int32_t kind, std::u16string_view text) noexcept {
  switch (kind) {
    case kCellNull:
    case kCellString:
      return true;
    case kCellNumber:
      return gridlet::IsJsonNumber(text);
    case kCellBoolean:
      return text == u"true" || text == u"false";
    case kCellJson:
      return gridlet::IsJsonContainer(text, kJsonCellMaxDepth);
    default:
      return false;
  }
}

}  // namespace RESTClient
