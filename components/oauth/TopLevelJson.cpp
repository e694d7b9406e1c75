/*
 * Parses a JSON text in one forward pass and records the members of a top-level object.
 * Reader::Read alternates between two states, reading a value and handling what follows it, while
 * the string of open brackets tells which container it is in. The Read* helpers advance a shared
 * position and receive a null output for nested content, which is thus checked by the same code
 * but not stored. ReadTopLevelJson discards partial results when the pass fails.
 */
#include "TopLevelJson.h"

#include "text/Utf8Encode.h"

namespace RESTClient::oauth {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

using text::AppendUtf8;

// One pass over the text. The open containers are a string of '{' and '['
// in place of a call stack. Every Read* function starts at the first byte
// of what it reads, moves past it on success and appends what it read to
// `out` when that is not null.
class Reader {
 public:
  explicit Reader(std::string_view text) noexcept : text_(text) {}

  bool Read(TopLevelJson& json) {
    if (text_.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
    SkipBlanks();
    // Fixed before the loop, because open.size() == 1 alone does not tell a top-level object from
    // a top-level array.
    const bool topIsObject = !AtEnd() && text_[position_] == '{';
    std::string open;
    std::string name;  // of the top-level object's member being read
    for (;;) {
      // A value.
      SkipBlanks();
      if (AtEnd()) return false;
      JsonValue* member = nullptr;
      if (topIsObject && open.size() == 1) {
        // For a repeated name this finds the earlier entry, and the reset below clears it:
        // {"a":"x","a":null} ends as kNull with empty text.
        member = &json.members[name];
        *member = JsonValue{};
      }
      std::string* text = member != nullptr ? &member->text : nullptr;
      const char first = text_[position_];
      if (first == '{' || first == '[') {
        if (member != nullptr) member->kind = first == '{' ? JsonKind::kObject : JsonKind::kArray;
        ++position_;
        open += first;
        SkipBlanks();
        // An object with members reads its first name and goes back for the value. An empty one
        // falls through to the pop and is then treated as a finished value.
        if (first == '{' && !Consume('}')) {
          // The size test keeps nested names out of `name`, which belongs to the top-level
          // object's member.
          if (!ReadMemberName(topIsObject && open.size() == 1 ? &name : nullptr)) return false;
          continue;
        }
        // A non-empty array goes straight back for its first element.
        if (first == '[' && !Consume(']')) continue;
        open.pop_back();
      } else if (first == '"') {
        if (member != nullptr) member->kind = JsonKind::kString;
        if (!ReadString(text)) return false;
      } else if (first == '-' || IsDigit(first)) {
        if (member != nullptr) member->kind = JsonKind::kNumber;
        if (!ReadNumber(text)) return false;
      } else if (ReadWord("true")) {
        if (member != nullptr) member->kind = JsonKind::kTrue;
      } else if (ReadWord("false")) {
        if (member != nullptr) member->kind = JsonKind::kFalse;
      } else if (!ReadWord("null")) {
        // Needs no kind of its own, since the reset above already left the member at kNull.
        return false;
      }
      // What follows the value: the containers it ends, then a comma before
      // the next value, or the end of the text.
      for (;;) {
        SkipBlanks();
        // With no container open the value was the top-level one, so only blanks may follow: "1 2"
        // is refused here.
        if (open.empty()) {
          if (!AtEnd()) return false;
          json.shape = topIsObject ? JsonShape::kObject : JsonShape::kOtherValue;
          return true;
        }
        if (Consume(',')) {
          if (open.back() == '{') {
            SkipBlanks();
            if (!ReadMemberName(topIsObject && open.size() == 1 ? &name : nullptr)) return false;
          }
          // Back to the outer loop, which demands a value. "[1,]" therefore fails, as ']' starts
          // none.
          break;
        }
        // The innermost bracket picks the closer, so "[1}" is refused. For "[[1]]" this loop
        // closes both levels before it meets the end of the text.
        if (!Consume(open.back() == '{' ? '}' : ']')) return false;
        open.pop_back();
      }
    }
  }

 private:
  bool AtEnd() const noexcept { return position_ >= text_.size(); }

  // Does no bounds check; callers test AtEnd or Left first.
  unsigned char Byte(size_t offset = 0) const noexcept {
    return static_cast<unsigned char>(text_[position_ + offset]);
  }

  size_t Left() const noexcept { return text_.size() - position_; }

  void SkipBlanks() noexcept {
    while (!AtEnd() && IsBlank(text_[position_])) ++position_;
  }

  bool Consume(char c) noexcept {
    if (AtEnd() || text_[position_] != c) return false;
    ++position_;
    return true;
  }

  bool ReadWord(std::string_view word) noexcept {
    // Near the end substr gives a shorter piece, which compares unequal. What follows the word is
    // not checked here: "truex" fails in Read, where 'x' is neither a comma nor a closer.
    if (text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  // A member name and the colon after it.
  bool ReadMemberName(std::string* name) {
    if (name != nullptr) name->clear();
    if (AtEnd() || text_[position_] != '"' || !ReadString(name)) return false;
    SkipBlanks();
    return Consume(':');
  }

  bool ReadDigits() noexcept {
    const size_t start = position_;
    while (!AtEnd() && IsDigit(text_[position_])) ++position_;
    // False when there was no digit, which is how "1." and "1e" are refused.
    return position_ > start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool ReadNumber(std::string* out) {
    const size_t start = position_;
    Consume('-');
    // After a leading 0 no more digits are taken; in "01" the 1 is left over and Read refuses it.
    if (Consume('0')) {
      // A leading zero stands alone.
    } else if (AtEnd() || text_[position_] < '1' || text_[position_] > '9' || !ReadDigits()) {
      return false;
    }
    if (Consume('.') && !ReadDigits()) return false;
    if (Consume('e') || Consume('E')) {
      // Takes one sign at most, so "1e+-2" fails at ReadDigits.
      if (!Consume('+')) Consume('-');
      if (!ReadDigits()) return false;
    }
    if (out != nullptr) out->assign(text_.substr(start, position_ - start));
    return true;
  }

  // Appends without clearing, so `out` must arrive empty; ReadMemberName and the member reset in
  // Read see to that.
  bool ReadString(std::string* out) {
    ++position_;  // the opening quote
    for (;;) {
      if (AtEnd()) return false;
      const unsigned char byte = Byte();
      if (byte == '"') {
        ++position_;
        return true;
      }
      if (byte == '\\') {
        ++position_;
        if (!ReadEscape(out)) return false;
      } else if (byte < 0x20) {
        return false;
      } else if (byte < 0x80) {
        // Takes a run of plain ASCII in one append. The tests above ensure that the first byte
        // qualifies, so the position moves on.
        const size_t start = position_;
        while (!AtEnd() && Byte() >= 0x20 && Byte() < 0x80 && Byte() != '"' && Byte() != '\\') {
          ++position_;
        }
        if (out != nullptr) out->append(text_.substr(start, position_ - start));
      } else {
        if (!ReadUtf8Sequence(out)) return false;
      }
    }
  }

  // A well-formed UTF-8 sequence of two to four bytes (Unicode 15, table
  // 3-7): no overlong form, no surrogate, nothing above U+10FFFF.
  bool ReadUtf8Sequence(std::string* out) {
    const unsigned char lead = Byte();
    size_t trailing = 0;
    // Bounds for the second byte only; later bytes use 0x80 to 0xBF. For example, ED A0 80 would
    // encode the surrogate U+D800 and is refused because A0 is above 9F.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trailing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trailing = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trailing = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Left() counts the lead byte too, so it must be greater than trailing.
    if (Left() <= trailing) return false;
    for (size_t i = 1; i <= trailing; ++i) {
      const unsigned char byte = Byte(i);
      if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return false;
    }
    if (out != nullptr) out->append(text_.substr(position_, trailing + 1));
    position_ += trailing + 1;
    return true;
  }

  // Moves the position only when all four digits are valid.
  bool ReadHexUnit(uint32_t& unit) noexcept {
    if (Left() < 4) return false;
    unit = 0;
    for (size_t i = 0; i < 4; ++i) {
      const char c = text_[position_ + i];
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      unit = unit * 16 + digit;
    }
    position_ += 4;
    return true;
  }

  // After the backslash. A \u escape of a high surrogate must be followed
  // by one of a low surrogate; a low surrogate alone is refused.
  bool ReadEscape(std::string* out) {
    if (AtEnd()) return false;
    const char c = text_[position_++];
    char plain = 0;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        plain = c;
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u': {
        uint32_t unit = 0;
        if (!ReadHexUnit(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          uint32_t low = 0;
          if (!ReadWord("\\u") || !ReadHexUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out != nullptr) AppendUtf8(*out, unit);
        return true;
      }
      default:
        return false;
    }
    if (out != nullptr) *out += plain;
    return true;
  }

  // A view, so the text must outlive the Reader; what goes into the members is copied.
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace

// The map's std::less<> allows lookup by view without building a string. The pointer refers into
// this object and must not outlive it.
const JsonValue* TopLevelJson::find(std::string_view name) const {
  const auto found = members.find(name);
  return found != members.end() ? &found->second : nullptr;
}

TopLevelJson ReadTopLevelJson(std::string_view text) {
  TopLevelJson json;
  // A fresh object is returned on failure, so members read before the error are not exposed and
  // the shape is kInvalid.
  if (!Reader(text).Read(json)) return TopLevelJson{};
  return json;
}

}  // namespace RESTClient::oauth
