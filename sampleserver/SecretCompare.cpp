/*
 * Gathers the differences of all presented bytes before deciding, with no early exit at a
 * mismatch.
 */
#include "SecretCompare.h"

namespace RESTClient::sampleserver {

bool SecretsEqual(std::string_view presented, std::string_view expected) {
  // The length must count by itself: the index below wraps around, so "abab" would otherwise match
  // "ab".
  unsigned difference = presented.size() == expected.size() ? 0U : 1U;
  for (size_t at = 0; at < presented.size(); ++at) {
    const char wanted = expected.empty() ? '\0' : expected[at % expected.size()];
    difference |= static_cast<unsigned char>(presented[at] ^ wanted);
  }
  return difference == 0;
}

}  // namespace RESTClient::sampleserver
