// LoadIDString and its message table. The table maps ids to the module's
// constant texts (pointers, not copies); its nodes come from the shared
// runtime and go back when the module unloads.
#include <mutex>

#include "module/HostMemory.h"
#include "restclient/Export.h"
#include "restclient/RestClientModule.h"

namespace RESTClient {
namespace {

constexpr char16_t kEmptyText[] = u"";
constexpr char16_t kTokenRequestProtocolOutOfRange[] =
    u"The value of the secureProtocol property of the TokenRequest object is out of range.";
constexpr char16_t kRestClientProtocolOutOfRange[] =
    u"The value of the secureProtocol property of the RestClient object is out of range.";

using MessageTable = HostMap<int32_t, const char16_t*>;

// Made empty when the module loads; its destructor returns every node.
MessageTable messageTable;

// The fill flag lives in a record of its own that the first call allocates
// and that is never freed.
struct FillRecord {
  int32_t filled = 0;
};
FillRecord* fillRecord = nullptr;

// First calls on several threads must not fill the table at the same time.
// Held by every lookup: the table is tiny and lookups are rare.
std::mutex fillMutex;

void FillMessageTableOnce() {
  if (fillRecord == nullptr) fillRecord = HostNew<FillRecord>();
  if (fillRecord != nullptr && fillRecord->filled == 1) return;
  messageTable[0] = kTokenRequestProtocolOutOfRange;
  messageTable[1] = kRestClientProtocolOutOfRange;
  if (fillRecord != nullptr) fillRecord->filled = 1;
}

}  // namespace

RESTCLIENT_ENTRY const char16_t* RESTCLIENT_CALL LoadIDString(int32_t id) noexcept {
  try {
    std::lock_guard<std::mutex> lock(fillMutex);
    FillMessageTableOnce();
    const auto row = messageTable.find(id);
    return row != messageTable.end() ? row->second : kEmptyText;
  } catch (...) {
    // Without memory for the table the texts are still served, from their
    // constants; a later call fills the table.
    if (id == 0) return kTokenRequestProtocolOutOfRange;
    if (id == 1) return kRestClientProtocolOutOfRange;
    return kEmptyText;
  }
}

}  // namespace RESTClient
