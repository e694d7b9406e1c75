// Files named in UTF-8, the text every argument is held in: on Windows the
// name reaches the system as UTF-16 (_wfopen), so that any name opens, not
// only those of the ANSI code page.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace RESTClient::host {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// fopen of a UTF-8 name; null with errno set when it fails.
FilePointer OpenFile(const std::string& path, const char* mode);

std::filesystem::path PathFromUtf8(std::string_view path);

}  // namespace RESTClient::host
