// The slot of a virtual operation in its class's table, read from a pointer
// to member function. On GCC and Clang (Itanium C++ ABI, also used by
// mingw) such a pointer to a virtual function holds 1 + slot * sizeof(void*)
// in its first word; a pointer to a non-virtual function holds the address.
//
//   EXPECT_EQ(SlotIndex(&IHttpClient::SendBytes), 13);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace RESTClient::test {

// The slot number, or -1 when `member` is not a virtual function.
template <typename MemberFunction>
std::ptrdiff_t SlotIndex(MemberFunction member) noexcept {
  static_assert(std::is_member_function_pointer_v<MemberFunction>,
                "SlotIndex takes a pointer to a member function, e.g. &IHttpClient::SendBytes");
  static_assert(sizeof(MemberFunction) >= sizeof(std::uintptr_t));
  std::uintptr_t word = 0;
  std::memcpy(&word, &member, sizeof word);
  if ((word & 1u) == 0) return -1;
  return static_cast<std::ptrdiff_t>((word - 1) / sizeof(void*));
}

}  // namespace RESTClient::test
