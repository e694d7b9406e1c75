/*
 * Turns the caller's header lines into one block and serves that block again while the same list
 * and the same credential choice come back. Names looks through the lines of the last Prepare
 * under the same filter, so its answer matches what the block holds.
 */
#include "WinHttpRequestLines.h"

#include "AsciiText.h"
#include "RedirectChain.h"
#include "text/Utf8Decode.h"

namespace RESTClient::transport {

const std::u16string& WinHttpRequestLines::Prepare(const std::shared_ptr<const HeaderLines>& lines,
                                                   bool dropCredentials) {
  // Compares the pointer, not the text. Holding a share in lines_ keeps that address from being
  // reused by another list.
  if (built_ && lines == lines_ && dropCredentials == dropCredentials_) return block_;
  // Cleared first, so a throw midway cannot leave a partial block that passes for a finished one.
  built_ = false;
  block_.clear();
  if (lines != nullptr) {
    for (const auto& [name, value] : *lines) {
      if (dropCredentials && StaysWithTheFirstOrigin(name)) continue;
      if (!block_.empty()) block_ += u"\r\n";
      // The lines are UTF-8 made from UTF-16 (CHttpClient), so well-formed.
      text::AppendUtf16FromUtf8(name, text::IllFormed::kReplace, block_);
      block_ += u':';
      if (!value.empty()) {
        block_ += u' ';
        text::AppendUtf16FromUtf8(value, text::IllFormed::kReplace, block_);
      }
    }
  }
  lines_ = lines;
  dropCredentials_ = dropCredentials;
  built_ = true;
  return block_;
}

bool WinHttpRequestLines::Names(std::string_view name) const noexcept {
  if (lines_ == nullptr) return false;
  for (const auto& header : *lines_) {
    if (dropCredentials_ && StaysWithTheFirstOrigin(header.first)) continue;
    if (EqualsIgnoringAsciiCase(header.first, name)) return true;
  }
  return false;
}

}  // namespace RESTClient::transport
