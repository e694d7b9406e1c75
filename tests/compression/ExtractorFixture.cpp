/*
 * Gives each test a fresh extractor from the library its backend parameter names, and releases it
 * afterwards. SetUp gets the factory through a per-path cache and creates the object; Decode runs
 * it and copies the output, so the bytes in the result do not depend on the extractor's memory.
 */
#include "ExtractorFixture.h"

#include <map>

#include "support/LibraryEntry.h"

namespace RESTClient::test {

CreateExtractorFunction ExtractorFactory(const char* path) {
  static std::map<std::string, CreateExtractorFunction> factories;
  const auto known = factories.find(path);
  // The stored result is reused even if it is null, so a path is looked up once per process.
  if (known != factories.end()) return known->second;
  const auto factory = LoadLibraryEntry<CreateExtractorFunction>(path, "CreateExtractor");
  factories[path] = factory;
  return factory;
}

void ExtractorTest::SetUp() {
  CreateExtractorFunction factory = ExtractorFactory(GetParam().path);
  ASSERT_NE(factory, nullptr);
  extractor = factory();
  ASSERT_NE(extractor, nullptr);
}

void ExtractorTest::TearDown() {
  // TearDown also runs after a fatal failure in SetUp, when `extractor` may still be null.
  if (extractor != nullptr) extractor->ReleaseExtractor();
  if (another_ != nullptr) another_->ReleaseExtractor();
}

IExtractor* ExtractorTest::AnotherExtractor() {
  if (another_ == nullptr) another_ = ExtractorFactory(GetParam().path)();
  return another_;
}

Decoded ExtractorTest::Decode(std::string_view input, int32_t method) {
  static const uint8_t kNoInput[1] = {0};
  // Something other than null, to see that a failure clears it.
  static const uint8_t kUntouched[1] = {0};
  const auto* bytes = input.empty() ? kNoInput : reinterpret_cast<const uint8_t*>(input.data());
  Decoded decoded;
  decoded.output = kUntouched;
  // A preset that is not zero, so a test expecting 0 after a failure proves that the call cleared
  // it.
  decoded.length = 12345;
  decoded.result = extractor->Decompress(bytes, static_cast<uint32_t>(input.size()),
                                         &decoded.output, &decoded.length, method);
  if (decoded.result == 1 && decoded.output != nullptr) {
    // Copied by length, since the output may contain zero bytes.
    decoded.bytes.assign(reinterpret_cast<const char*>(decoded.output), decoded.length);
  }
  return decoded;
}

::testing::internal::ParamGenerator<Backend> Backends() {
  return ::testing::Values(Backend{"Shipped", TQCOMPRESSION_PATH},
                           Backend{"ZlibOnly", TQCOMPRESSION_ZLIB_PATH});
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param.name;
}

}  // namespace RESTClient::test
