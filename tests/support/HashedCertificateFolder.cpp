/*
 * Makes a temporary folder holding one certificate under the name by which OpenSSL looks it up in
 * a CA folder, and removes it with the object.
 */
#include "HashedCertificateFolder.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

namespace RESTClient::test {

HashedCertificateFolder::HashedCertificateFolder(const std::string& certificatePath) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "restclient-capath-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("HashedCertificateFolder: mkdtemp failed");
  }
  path_ = pattern;
  std::FILE* file = std::fopen(certificatePath.c_str(), "r");
  X509* certificate = file != nullptr ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
  if (file != nullptr) std::fclose(file);
  if (certificate == nullptr) {
    // The destructor does not run after a throw here.
    std::filesystem::remove_all(path_);
    throw std::runtime_error("HashedCertificateFolder: cannot read " + certificatePath);
  }
  char name[16] = {0};
  // A hash of 0x1a2b gives "00001a2b.0".
  std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate));
  X509_free(certificate);
  std::filesystem::copy_file(certificatePath, path_ / name);
}

HashedCertificateFolder::~HashedCertificateFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace RESTClient::test
