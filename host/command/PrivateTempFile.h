// A new, empty temporary file that only this user may read: mkstemp (mode
// 0600) in the temporary folder on POSIX, GetTempFileNameW in the user's
// temporary folder on Windows.
#pragma once

#include <optional>
#include <string>

namespace RESTClient::host {

// Its name in UTF-8; nullopt when none can be made. The caller removes it.
std::optional<std::string> MakePrivateTempFile();

}  // namespace RESTClient::host
