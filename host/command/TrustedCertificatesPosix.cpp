/*
 * Hands the certificates named by --cacert and --capath to the transport through environment
 * variables. Each path is checked first, so a wrong one ends the run as a usage error that names
 * the option. The variables must be set before the components that read them are loaded.
 */
#include <filesystem>
#include <string>

#include "CommandFailure.h"
#include "ProgramStart.h"
#include "Quoted.h"
#include "TrustedCertificates.h"
#include "Utf8Files.h"

namespace RESTClient::host {

namespace {

// The names that OpenSSL's programs read, and the transport with them.
constexpr char kCaFileVariable[] = "SSL_CERT_FILE";
constexpr char kCaDirectoryVariable[] = "SSL_CERT_DIR";

void Trust(const char* option, const std::string& path, bool folder, const char* variable) {
  std::error_code error;
  // The overload with `error` does not throw; a failure shows in the returned status, which the
  // checks below read. Links are followed, so a link to a folder counts as a folder.
  const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), error);
  const std::string given = std::string(option) + " " + Quoted(path);
  if (!std::filesystem::exists(status)) {
    throw UsageError(given + ": no such " + (folder ? "folder" : "file"));
  }
  if (folder && !std::filesystem::is_directory(status)) {
    throw UsageError(given + " is no folder; a file of PEM certificates goes with --cacert");
  }
  if (!folder && std::filesystem::is_directory(status)) {
    throw UsageError(given + " is a folder; a folder of certificates goes with --capath");
  }
  if (!SetProgramEnvironment(variable, path)) {
    throw UsageError(given + " cannot be handed to the transport");
  }
}

}  // namespace

// The options are independent: both may be given, and each sets its own variable.
void TrustGivenCertificates(const RequestOptions& options) {
  if (options.caFile) Trust("--cacert", *options.caFile, false, kCaFileVariable);
  if (options.caDirectory) Trust("--capath", *options.caDirectory, true, kCaDirectoryVariable);
}

}  // namespace RESTClient::host
