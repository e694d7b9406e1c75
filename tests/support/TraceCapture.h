// The components' trace file (trace/TraceFacts.h) for a test: while the
// object lives, RESTCLIENT_TRACE_FILE names a fresh file in the temporary
// folder, so that the transport objects made and the token requests sent
// meanwhile tell their facts there. The test links restclient_trace.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/Environment.h"
#include "trace/TraceFacts.h"

namespace RESTClient::test {

class TraceCapture {
 public:
  TraceCapture() {
    static std::mt19937_64 numbers{std::random_device{}()};
    path_ = (std::filesystem::path(testing::TempDir()) /
             ("restclient-trace-" + std::to_string(numbers())))
                .string();
    SetEnvironment(trace::kTraceFileVariable, path_.c_str());
  }
  ~TraceCapture() {
    UnsetEnvironment(trace::kTraceFileVariable);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::string& path() const { return path_; }
  bool written() const { return std::filesystem::exists(path_); }

  // Every fact told so far, in order.
  std::vector<trace::Fact> facts() const {
    std::ifstream file(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return trace::ParseFacts(bytes);
  }

  // The facts of one word, in order.
  std::vector<std::string> texts(std::string_view word) const {
    std::vector<std::string> found;
    for (const trace::Fact& fact : facts()) {
      if (fact.word == word) found.push_back(fact.text);
    }
    return found;
  }

 private:
  std::string path_;
};

}  // namespace RESTClient::test
