#include "module/request/HeaderEditor.h"

#include "module/request/HeaderBlock.h"
#include "restclient/StatusCodes.h"
#include "text/Blanks.h"

namespace RESTClient {
namespace {
constexpr char16_t kAuthorization[] = u"Authorization";
constexpr std::u16string_view kBearerPrefix = u"Bearer ";
// The line as the transport's block spells it.
constexpr std::u16string_view kBearerLinePrefix = u"Authorization: Bearer ";
constexpr std::u16string_view kBearerLineWithoutToken = u"Authorization: Bearer";
constexpr std::u16string_view kLineBreak = u"\r\n";
}  // namespace

HostString HeaderEditor::CopyBlock() {
  const char16_t* block = nullptr;
  transport_.GetRequestHeaderBlock(&block);
  return block != nullptr ? HostString(block) : HostString();
}

void HeaderEditor::Replace(const HostString& block) {
  transport_.RemoveAllRequestHeaders();
  transport_.PutRequestHeaderBlock(block.c_str());
}

bool HeaderEditor::CutLine(std::u16string_view block, std::u16string_view name) {
  const auto line = FindHeaderLine(block, name);
  if (!line) return false;
  HostString remaining(block.substr(0, line->begin));
  remaining.append(block.substr(line->end));
  Replace(remaining);
  return true;
}

int32_t HeaderEditor::ReplaceLine(const WideString& name, const WideString& value) {
  const HostString newValue(text::TrimBlanks(value));
  if (newValue.empty()) return kStatusFailed;
  const HostString block = CopyBlock();
  const bool cut = !block.empty() && CutLine(block, name);
  const int32_t status = transport_.AddRequestHeader(name.c_str(), newValue.c_str());
  // A refused header must not cost the line it was meant to replace.
  if (status != kStatusSuccess && cut) Replace(block);
  return status;
}

std::u16string_view HeaderEditor::ViewBlock() {
  const char16_t* block = nullptr;
  transport_.GetRequestHeaderBlock(&block);
  return block != nullptr ? std::u16string_view(block) : std::u16string_view();
}

// Cutting the Authorization line and adding it again at the end would give
// the block it already is when its first Authorization line is its last
// line and holds "Bearer " + token as the transport keeps a value (blanks
// at its end dropped), spelt as the transport spells a line: the edit is
// skipped, and the transport keeps the header lines it made. The last line
// is compared first, so that only the lines before it are searched for
// another Authorization line.
bool HeaderEditor::EndsWithBearerAuthorization(std::u16string_view token) {
  const std::u16string_view block = ViewBlock();
  while (!token.empty() && text::IsBlank(token.back())) token.remove_suffix(1);
  const std::u16string_view linePrefix =
      token.empty() ? kBearerLineWithoutToken : kBearerLinePrefix;
  const size_t lineSize = linePrefix.size() + token.size();
  if (block.size() < lineSize) return false;
  const size_t lineBegin = block.size() - lineSize;
  if (lineBegin != 0 && !block.substr(0, lineBegin).ends_with(kLineBreak)) return false;
  const std::u16string_view line = block.substr(lineBegin);
  if (!line.starts_with(linePrefix) || !line.ends_with(token)) return false;
  return !FindHeaderLine(block.substr(0, lineBegin), kAuthorization);
}

void HeaderEditor::SetBearerAuthorization(std::u16string_view token) {
  if (EndsWithBearerAuthorization(token)) return;
  HostString value;
  value.reserve(kBearerPrefix.size() + token.size());
  value.append(kBearerPrefix);
  value.append(token);
  RemoveAuthorization();
  transport_.AddRequestHeader(kAuthorization, value.c_str());
}

void HeaderEditor::RemoveAuthorization() {
  const std::u16string_view block = ViewBlock();
  if (!block.empty()) CutLine(block, kAuthorization);
}

}  // namespace RESTClient
