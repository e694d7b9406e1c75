#include "module/request/HeaderEditor.h"

#include "module/request/HeaderBlock.h"
#include "restclient/StatusCodes.h"
#include "text/Blanks.h"

namespace RESTClient {
namespace {
constexpr char16_t kAuthorization[] = u"Authorization";
constexpr std::u16string_view kBearerPrefix = u"Bearer ";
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

bool HeaderEditor::CutLine(const HostString& block, std::u16string_view name) {
  const auto line = FindHeaderLine(block, name);
  if (!line) return false;
  HostString remaining(block, 0, line->begin);
  remaining.append(block, line->end);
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

void HeaderEditor::SetBearerAuthorization(std::u16string_view token) {
  HostString value(kBearerPrefix);
  value.append(token);
  RemoveAuthorization();
  transport_.AddRequestHeader(kAuthorization, value.c_str());
}

void HeaderEditor::RemoveAuthorization() {
  const HostString block = CopyBlock();
  if (!block.empty()) CutLine(block, kAuthorization);
}

}  // namespace RESTClient
