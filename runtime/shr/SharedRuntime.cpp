// The shared runtime library: heap blocks with a small header that records
// their size (for the live-byte count), scripted allocation failures, and the
// module-check policy. Large blocks get the huge-page hint: the module
// writes its big texts and converted bodies into them once, from start to
// end, and faulting fresh memory in 4 KiB pages would cost about as much as
// the writing. All state is guarded, so hosts may call it from any
// thread.
#include "restclient/SharedRuntime.h"

#include "memory/MemoryAdvice.h"
#ifndef _WIN32
#include "shr/ZeroedAllocation.h"
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace RESTClient {
namespace {

// Keeps the payload aligned for any type the module places in a block.
struct alignas(std::max_align_t) BlockHeader {
  uint64_t size;
};

std::atomic<uint64_t> liveBlocks{0};
std::atomic<uint64_t> liveBytes{0};
std::atomic<uint64_t> allocationCount{0};
std::atomic<uint32_t> failCountdown{0};
std::atomic<int32_t> failAll{0};
std::atomic<uint64_t> moduleCheckCount{0};

std::mutex policyMutex;
std::vector<std::u16string>& RefusedModules() {
  static std::vector<std::u16string> refused;
  return refused;
}

char16_t FoldAscii(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

std::u16string FoldedName(const char16_t* name) {
  std::u16string folded;
  for (; *name != 0; ++name) folded.push_back(FoldAscii(*name));
  return folded;
}

// True when this allocation is the one a ShrFailNthAllocation scripted.
bool ScriptedFailureDue() {
  uint32_t remaining = failCountdown.load();
  while (remaining != 0) {
    if (failCountdown.compare_exchange_weak(remaining, remaining - 1)) return remaining == 1;
  }
  return false;
}

// Every block, zero-filled or not: counted, failed when scripted, large
// ones hinted.
void* AllocateBlock(uint32_t size, bool zeroed) noexcept {
  allocationCount.fetch_add(1);
  if (ScriptedFailureDue() || failAll.load() != 0) return nullptr;
  // Only a 32-bit size_t can overflow here.
  if (uint64_t{size} + sizeof(BlockHeader) > SIZE_MAX) return nullptr;
  const size_t total = sizeof(BlockHeader) + size;
  // calloc leaves fresh pages from the system as they are (zero).
  void* raw = zeroed ? std::calloc(1, total) : std::malloc(total);
  if (raw == nullptr) return nullptr;
  memory::AdviseLargeBlock(raw, total);
  auto* header = static_cast<BlockHeader*>(raw);
  header->size = size;
  liveBlocks.fetch_add(1);
  liveBytes.fetch_add(size);
  return header + 1;
}

}  // namespace

extern "C" {

void* RESTCLIENT_CALL ShrAllocate(uint32_t size) noexcept {
  return AllocateBlock(size, false);
}

#ifndef _WIN32
// Not in the Windows library: its exports are the ordinals of its .def file.
void* RESTCLIENT_CALL ShrAllocateZeroed(uint32_t size) noexcept {
  return AllocateBlock(size, true);
}
#endif

void RESTCLIENT_CALL ShrRelease(void* block) noexcept {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  liveBlocks.fetch_sub(1);
  liveBytes.fetch_sub(header->size);
  std::free(header);
}

int32_t RESTCLIENT_CALL ShrModuleCheck(const char16_t* fileName) noexcept {
  moduleCheckCount.fetch_add(1);
  if (fileName == nullptr) return 0;
  try {
    const std::u16string folded = FoldedName(fileName);
    std::lock_guard<std::mutex> lock(policyMutex);
    const auto& refused = RefusedModules();
    return std::find(refused.begin(), refused.end(), folded) == refused.end() ? 1 : 0;
  } catch (...) {
    return 0;  // without memory to compare, refusing is the safe answer
  }
}

void RESTCLIENT_CALL ShrFailNthAllocation(uint32_t n) noexcept {
  failCountdown.store(n);
}

void RESTCLIENT_CALL ShrFailAllAllocations(int32_t on) noexcept {
  failAll.store(on != 0 ? 1 : 0);
}

uint64_t RESTCLIENT_CALL ShrLiveBlocks() noexcept {
  return liveBlocks.load();
}

uint64_t RESTCLIENT_CALL ShrLiveBytes() noexcept {
  return liveBytes.load();
}

uint64_t RESTCLIENT_CALL ShrAllocationCount() noexcept {
  return allocationCount.load();
}

void RESTCLIENT_CALL ShrRefuseModule(const char16_t* fileName) noexcept {
  if (fileName == nullptr) return;
  try {
    std::u16string folded = FoldedName(fileName);
    std::lock_guard<std::mutex> lock(policyMutex);
    auto& refused = RefusedModules();
    if (std::find(refused.begin(), refused.end(), folded) == refused.end()) {
      refused.push_back(std::move(folded));
    }
  } catch (...) {
    // The policy stays as it was; nothing else can be done without memory.
  }
}

void RESTCLIENT_CALL ShrAllowAllModules() noexcept {
  std::lock_guard<std::mutex> lock(policyMutex);
  RefusedModules().clear();
}

uint64_t RESTCLIENT_CALL ShrModuleCheckCount() noexcept {
  return moduleCheckCount.load();
}

}  // extern "C"

}  // namespace RESTClient
