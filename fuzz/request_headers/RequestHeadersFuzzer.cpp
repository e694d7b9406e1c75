// Set, replace and remove on the request headers through a real client and
// its real transport (no network): each input is a sequence of operations
// (SetRequestHeader with and without the replace flag, SetRequestHeaders,
// ClearRequestHeaders, SetBearerToken with a token and without) on names
// that collide on purpose (Accept, Accept-Encoding, Authorization in two
// cases, names inside values) and on texts with blanks, controls and units
// beyond ASCII. One client is made once and emptied before every input.
//
// Checked after every operation:
// - the block is well-formed: "Name: value" lines joined by CR LF, each
//   name a token, no control character but HTAB in a line (no CR, LF or NUL
//   injected), no CR LF after the last line;
// - GetRequestHeader of every name in the block joins the values of its
//   lines, as the block says;
// - a second client takes the block back as it is;
// - a set answered 1 ends the block with its line and GetRequestHeader of
//   its name ends with its value (blanks around it dropped); without the
//   replace flag the block is the old one and that line; a set refused, or
//   a replacement whose value is only blanks, leaves the block as it was;
// - a clear leaves no header; a bearer token answered 1 ends the block with
//   its Authorization line and takes the place of the first one there was
//   (any case); a token refused changes nothing; removing it takes the first
//   Authorization line out (none when there was none: nothing changes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 14;
constexpr int kMaxOperations = 24;

struct Clients {
  IRestClient* client = nullptr;
  IRestClient* mirror = nullptr;  // takes blocks back

  Clients() {
    client = CreateRestClient();
    mirror = CreateRestClient();
    FUZZ_CHECK(client != nullptr && mirror != nullptr);
    FUZZ_CHECK(client->ClearRequestHeaders() == kStatusSuccess);  // the transport loaded
  }
};

Clients& TheClients() {
  static Clients clients;
  return clients;
}

char16_t AsciiLower(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsTokenChar(char16_t unit) {
  if ((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
      (unit >= u'a' && unit <= u'z')) {
    return true;
  }
  return std::u16string_view(u"!#$%&'*+-.^_`|~").find(unit) != std::u16string_view::npos;
}

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t';
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct Line {
  std::u16string_view name;
  std::u16string_view value;
};

// The block's lines, checked for their form.
std::vector<Line> CheckedLines(std::u16string_view block) {
  std::vector<Line> lines;
  while (!block.empty()) {
    const size_t end = block.find(u"\r\n");
    const std::u16string_view line = block.substr(0, end);
    for (char16_t unit : line) FUZZ_CHECK(unit == u'\t' || (unit >= 0x20 && unit != 0x7F));
    const size_t colon = line.find(u':');
    FUZZ_CHECK(colon != std::u16string_view::npos && colon > 0);
    for (char16_t unit : line.substr(0, colon)) FUZZ_CHECK(IsTokenChar(unit));
    lines.push_back(Line{line.substr(0, colon), Trimmed(line.substr(colon + 1))});
    if (end == std::u16string_view::npos) break;
    block.remove_prefix(end + 2);
    FUZZ_CHECK(!block.empty());
  }
  return lines;
}

std::u16string JoinedValues(const std::vector<Line>& lines, std::u16string_view name) {
  std::u16string joined;
  bool first = true;
  for (const Line& line : lines) {
    if (!EqualsIgnoringAsciiCase(line.name, name)) continue;
    if (!first) joined += u", ";
    joined.append(line.value);
    first = false;
  }
  return joined;
}

size_t AuthorizationLines(const std::vector<Line>& lines) {
  size_t count = 0;
  for (const Line& line : lines) {
    if (EqualsIgnoringAsciiCase(line.name, u"Authorization")) ++count;
  }
  return count;
}

std::u16string Block(IRestClient& client) {
  const WideString& block = client.GetRequestHeaders();
  return std::u16string(block.data(), block.size());
}

std::u16string Header(IRestClient& client, std::u16string_view name) {
  const WideString& value = client.GetRequestHeader(WideString(name.data(), name.size()));
  return std::u16string(value.data(), value.size());
}

// The invariants that hold after any operation; the block's lines.
std::vector<Line> CheckBlock(Clients& clients, const std::u16string& block) {
  std::vector<Line> lines = CheckedLines(block);
  for (const Line& line : lines) {
    FUZZ_CHECK(Header(*clients.client, line.name) == JoinedValues(lines, line.name));
  }
  FUZZ_CHECK(clients.mirror->ClearRequestHeaders() == kStatusSuccess);
  FUZZ_CHECK(clients.mirror->SetRequestHeaders(WideString(block.data(), block.size())) ==
             kStatusSuccess);
  FUZZ_CHECK(Block(*clients.mirror) == block);
  return lines;
}

// Bytes as UTF-16 text: printable ASCII as it is, a few bytes for the
// units that matter here (blanks, CR, LF, NUL, other controls, beyond ASCII,
// an unpaired surrogate).
std::u16string TextOf(std::string_view bytes) {
  static constexpr char16_t kSpecial[] = {u' ', u'\t', u'\r', u'\n',  0x00,   0x0B,   0x1B, 0x7F,
                                          0x01, 0xE9,  0x85,  0x20AC, 0xD800, 0xFFFD, u':', u';'};
  std::u16string text;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0xF0) {
      text.push_back(kSpecial[byte - 0xF0]);
    } else if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(byte);
    } else {
      text.push_back(static_cast<char16_t>(u'a' + byte % 26));
    }
  }
  return text;
}

std::u16string NameOf(fuzz::FuzzInput& input) {
  static constexpr const char16_t* kNames[] = {
      u"Accept",       u"Accept-Encoding", u"Authorization", u"authorization",
      u"Content-Type", u"content-type",    u"X-Note",        u"Cookie",
  };
  const uint32_t choice = input.choose(12);
  if (choice < 8) return kNames[choice];
  return TextOf(input.piece());
}

void RunOperation(Clients& clients, fuzz::FuzzInput& input) {
  IRestClient& client = *clients.client;
  const std::u16string before = Block(client);
  const std::vector<Line> beforeLines = CheckedLines(before);
  switch (input.choose(6)) {
    case 0:
    case 1: {
      const int32_t replace = static_cast<int32_t>(input.choose(2));
      const std::u16string name = NameOf(input);
      const std::u16string value = TextOf(input.piece());
      const int32_t result = client.SetRequestHeader(
          WideString(name.data(), name.size()), WideString(value.data(), value.size()), replace);
      const std::u16string after = Block(client);
      CheckBlock(clients, after);
      if (result != kStatusSuccess) {
        FUZZ_CHECK(after == before);
        break;
      }
      const std::u16string kept(Trimmed(value));
      FUZZ_CHECK(replace == 0 || !kept.empty());
      FUZZ_CHECK(EndsWith(after, kept.empty() ? name + u":" : name + u": " + kept));
      FUZZ_CHECK(EndsWith(Header(client, name), kept));
      if (replace == 0) {
        FUZZ_CHECK(after == (before.empty() ? u"" : before + u"\r\n") +
                                (kept.empty() ? name + u":" : name + u": " + kept));
      }
      break;
    }
    case 2: {
      const std::u16string block = TextOf(input.piece());
      const int32_t result = client.SetRequestHeaders(WideString(block.data(), block.size()));
      const std::u16string after = Block(client);
      CheckBlock(clients, after);
      if (result != kStatusSuccess) FUZZ_CHECK(after == before);
      if (result == kStatusSuccess) FUZZ_CHECK(after.substr(0, before.size()) == before);
      break;
    }
    case 3:
      FUZZ_CHECK(client.ClearRequestHeaders() == kStatusSuccess);
      FUZZ_CHECK(Block(client).empty());
      for (const Line& line : beforeLines) FUZZ_CHECK(Header(client, line.name).empty());
      break;
    case 4: {
      std::u16string token = TextOf(input.piece());
      token.resize(std::u16string_view(token.c_str()).size());  // what the pointer shows
      const int32_t result = client.SetBearerToken(token.c_str());
      const std::u16string after = Block(client);
      const std::vector<Line> lines = CheckBlock(clients, after);
      if (result == kStatusSuccess && !token.empty()) {
        FUZZ_CHECK(
            EndsWith(after, u"Authorization: " + std::u16string(Trimmed(u"Bearer " + token))));
        const size_t had = AuthorizationLines(beforeLines);
        FUZZ_CHECK(AuthorizationLines(lines) == (had == 0 ? 1 : had));
      } else if (result != kStatusSuccess) {
        FUZZ_CHECK(after == before);
      }
      break;
    }
    case 5: {
      FUZZ_CHECK(client.SetBearerToken(nullptr) == kStatusSuccess);
      const std::u16string after = Block(client);
      const std::vector<Line> lines = CheckBlock(clients, after);
      const size_t had = AuthorizationLines(beforeLines);
      FUZZ_CHECK(AuthorizationLines(lines) == (had == 0 ? 0 : had - 1));
      if (had == 0) FUZZ_CHECK(after == before);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Clients& clients = TheClients();
  FUZZ_CHECK(clients.client->ClearRequestHeaders() == kStatusSuccess);
  FUZZ_CHECK(clients.client->SetBearerToken(nullptr) == kStatusSuccess);
  fuzz::FuzzInput input(data, size);
  for (int operation = 0; operation < kMaxOperations && !input.empty(); ++operation) {
    RunOperation(clients, input);
  }
  return 0;
}
