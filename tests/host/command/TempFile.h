// Files and folders of a test in the temporary folder, removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace RESTClient::test {

// A path in the temporary folder that nothing holds yet: `stem`, then a
// random number.
inline std::filesystem::path UnusedTempPath(const std::string& stem) {
  static std::mt19937_64 numbers{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / (stem + std::to_string(numbers()));
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return path;
  }
  throw std::runtime_error("no unused name in the temporary folder");
}

// A file with the given bytes.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) : path_(UnusedTempPath("restclient-body-").string()) {
    std::ofstream file(path_, std::ios::binary);
    file << bytes;
    if (!file.flush()) throw std::runtime_error("cannot write " + path_);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An empty folder of its own.
class TempFolder {
 public:
  TempFolder() {
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = UnusedTempPath("restclient-folder-");
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace RESTClient::test
