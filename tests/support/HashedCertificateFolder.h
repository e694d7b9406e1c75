// A folder as SSL_CERT_DIR and --capath take it: one certificate under its
// subject hash ("1a2b3c4d.0", as openssl rehash names it), in a folder of
// its own in the temporary folder, removed with the object.
#pragma once

#include <filesystem>
#include <string>

namespace RESTClient::test {

class HashedCertificateFolder {
 public:
  // Throws std::runtime_error when the PEM file cannot be read.
  explicit HashedCertificateFolder(const std::string& certificatePath);
  ~HashedCertificateFolder();
  HashedCertificateFolder(const HashedCertificateFolder&) = delete;
  HashedCertificateFolder& operator=(const HashedCertificateFolder&) = delete;

  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace RESTClient::test
