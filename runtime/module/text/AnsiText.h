// Narrowing of UTF-16 text to the process's 8-bit code page.
#pragma once

namespace RESTClient {

// The whole text in the 8-bit code page (characters it lacks become its
// default character '?'), NUL-terminated, in a block of the shared runtime
// that the caller releases. An empty or null text gives an empty result;
// null without memory.
char* ToAnsiText(const char16_t* text) noexcept;

}  // namespace RESTClient
