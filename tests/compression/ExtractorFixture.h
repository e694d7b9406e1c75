// What the compression tests share: the component loaded from its built
// file (the shipped backend and the zlib variant, one test parameter each),
// a fresh extractor for every test, and a helper that decodes and copies the
// output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "compression/CompressionFailure.h"
#include "module/components/IExtractor.h"

namespace RESTClient::test {

struct Backend {
  const char* name;
  const char* path;
};

// Shown in test names and messages as the backend's name.
inline void PrintTo(const Backend& backend, std::ostream* out) {
  *out << backend.name;
}

// The factory of the library at `path` (dlopen once per path and process).
CreateExtractorFunction ExtractorFactory(const char* path);

// What one Decompress gave.
struct Decoded {
  int32_t result = 0;
  const uint8_t* output = nullptr;  // as handed out
  uint32_t length = 0;
  std::string bytes;  // a copy of the output when result is 1
};

class ExtractorTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Decompress of `input` (never a null pointer, also when empty).
  Decoded Decode(std::string_view input, int32_t method = kExtractorGzip);
  // A second extractor of the same library, released by TearDown.
  IExtractor* AnotherExtractor();

  IExtractor* extractor = nullptr;

 private:
  IExtractor* another_ = nullptr;
};

// The two builds of the component, as test parameters.
::testing::internal::ParamGenerator<Backend> Backends();
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// Runs every TEST_P of `suite` (a subclass of ExtractorTest) on both builds.
#define INSTANTIATE_FOR_BOTH_BACKENDS(suite)                                \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::RESTClient::test::Backends(), \
                           ::RESTClient::test::BackendName)

}  // namespace RESTClient::test
