#include "SeedItems.h"

namespace RESTClient::sampleserver {

std::vector<Item> SeedItems() {
  return {
      {1, "Caf\u00e9 cr\u00e8me", 3.2, true, {"drink", "hot"}},
      {2, "B\u00fccherregal", 149.0, false, {"furniture"}},
      // Matcha set: Shift_JIS and UTF-16 show it, ISO-8859-1 gets \u escapes.
      {3, "\u62b9\u8336\u30bb\u30c3\u30c8", 24.5, true, {"tea", "gift"}},
      {4, "Plain notebook", 2.75, true, {}},
  };
}

}  // namespace RESTClient::sampleserver
