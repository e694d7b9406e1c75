// Switches the process locale for one test and puts the previous one back,
// the way a host's setlocale would leave it for the code page 0 paths.
#pragma once

#include <clocale>
#include <string>

namespace RESTClient::platform::testing {

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    applied_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  bool Applied() const { return applied_; }

 private:
  std::string previous_;
  bool applied_ = false;
};

}  // namespace RESTClient::platform::testing
