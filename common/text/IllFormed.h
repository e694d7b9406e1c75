// What a conversion does with ill-formed input: an unpaired surrogate in
// UTF-16, an ill-formed sequence in UTF-8.
#pragma once

namespace RESTClient::text {

enum class IllFormed {
  kRefuse,   // the conversion fails: nothing is sent other than it was written
  kReplace,  // U+FFFD takes its place (in UTF-8, one per maximal subpart)
};

}  // namespace RESTClient::text
