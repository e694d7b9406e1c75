// Certificates made for a test at run time with the openssl program
// (OPENSSL_PROGRAM, found by CMake): a fresh P-256 key and a self-signed
// certificate for the names given, in a temporary folder removed with the
// object. Nothing of it is trusted by any client: a client that verifies
// peers refuses every one of them.
#pragma once

#include <string>
#include <vector>

namespace RESTClient::test {

class TestCertificate {
 public:
  // `subjectAltNames` as openssl writes them: "DNS:localhost", "IP:127.0.0.1".
  // Throws std::runtime_error when openssl fails.
  TestCertificate(const std::string& commonName, const std::vector<std::string>& subjectAltNames);
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  const std::string& certificatePath() const noexcept { return certificatePath_; }
  const std::string& keyPath() const noexcept { return keyPath_; }

 private:
  std::string directory_;
  std::string certificatePath_;
  std::string keyPath_;
};

}  // namespace RESTClient::test
