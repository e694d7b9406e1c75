// The body the gridlet benchmark imports: a JSON array of records with
// eight fields of every kind (numbers, strings with escapes and non-ASCII
// letters, booleans, nulls, a nested array), the same bytes on every run.
#pragma once

#include <cstddef>
#include <string>

namespace RESTClient::bench {

// `rows` records, about `rows * 210` bytes, from a fixed seed.
std::string MakeTableDocument(size_t rows);

// The benchmark's document: kDocumentRows records, about 100 MiB, made on
// first use.
inline constexpr size_t kDocumentRows = 500000;
const std::string& TheDocument();

}  // namespace RESTClient::bench
