/*
 * Creates a private folder, has the openssl program write a key and a certificate into it, and
 * keeps the paths until the destructor removes the folder. The constructor returns only after
 * openssl has reported success.
 */
#include "TestCertificate.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "ChildProcess.h"

#ifndef OPENSSL_PROGRAM
#error "OPENSSL_PROGRAM must name the openssl program"
#endif

namespace RESTClient::test {

TestCertificate::TestCertificate(const std::string& commonName,
                                 const std::vector<std::string>& subjectAltNames) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "restclient-cert-XXXXXX").string();
  // mkdtemp fills in the X's in place and opens the folder to its owner alone, which matters
  // because -nodes below leaves the key unencrypted.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("TestCertificate: mkdtemp failed");
  directory_ = pattern;
  certificatePath_ = directory_ + "/certificate.pem";
  keyPath_ = directory_ + "/key.pem";
  std::string names;
  for (const std::string& name : subjectAltNames) names += (names.empty() ? "" : ",") + name;
  std::vector<std::string> arguments{"req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-days",
                                     "2",
                                     "-subj",
                                     "/CN=" + commonName,
                                     "-keyout",
                                     keyPath_,
                                     "-out",
                                     certificatePath_};
  // Without names the extension is left out altogether.
  if (!names.empty()) {
    arguments.push_back("-addext");
    arguments.push_back("subjectAltName=" + names);
  }
  const ProgramResult made = RunProgram(OPENSSL_PROGRAM, arguments);
  if (made.exitCode != 0) {
    // The destructor does not run for a constructor that throws, so the folder is removed here.
    std::filesystem::remove_all(directory_);
    throw std::runtime_error("TestCertificate: openssl req failed: " + made.err);
  }
}

TestCertificate::~TestCertificate() {
  // Taking the error code keeps a failed removal from throwing out of the destructor, which would
  // end the test process.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace RESTClient::test
