#include "CellText.h"

#include <cstdint>
#include <vector>

#include "restclient/IDataBoundObject.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient {

namespace {

bool IsDigit(char16_t unit) {
  return unit >= u'0' && unit <= u'9';
}

// One walk over a JSON text held as UTF-16, with a stack of the containers
// it is in instead of recursion, so that no nesting overflows the call
// stack. The same rules as the data-bound object component's import and
// export (RFC 8259; strings valid UTF-16); DataTable checks with its own
// code because it is host code, which sees the SDK only.
class JsonCheck {
 public:
  explicit JsonCheck(std::u16string_view text) : text_(text) {}

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? at the position.
  bool Number() {
    Take(u'-');
    if (!Take(u'0')) {
      if (!More() || !IsDigit(Next())) return false;
      while (More() && IsDigit(Next())) ++at_;
    }
    if (Take(u'.') && !Digits()) return false;
    if (Take(u'e') || Take(u'E')) {
      if (!Take(u'+')) Take(u'-');
      if (!Digits()) return false;
    }
    return true;
  }

  // One array or object nested at most `maxDepth` levels, white space
  // around it.
  bool Container(size_t maxDepth) {
    Space();
    if (!More() || (Next() != u'[' && Next() != u'{')) return false;
    std::vector<char16_t> closers;  // of the containers the position is in
    while (true) {
      // A value.
      Space();
      if (!More()) return false;
      const char16_t first = Next();
      if (first == u'[' || first == u'{') {
        if (closers.size() == maxDepth) return false;
        ++at_;
        closers.push_back(first == u'[' ? u']' : u'}');
        Space();
        if (!Take(closers.back())) {
          if (first == u'{' && !MemberName()) return false;
          continue;
        }
        closers.pop_back();
      } else if (!Scalar()) {
        return false;
      }
      // After a value: a comma, or the ends of containers.
      while (true) {
        Space();
        if (closers.empty()) return !More();
        if (Take(u',')) {
          if (closers.back() == u'}' && !MemberName()) return false;
          break;
        }
        if (!Take(closers.back())) return false;
        closers.pop_back();
      }
    }
  }

  bool AtEnd() const { return !More(); }

 private:
  bool More() const { return at_ < text_.size(); }
  char16_t Next() const { return text_[at_]; }

  bool Take(char16_t unit) {
    if (!More() || Next() != unit) return false;
    ++at_;
    return true;
  }

  void Space() {
    while (More() && (Next() == u' ' || Next() == u'\t' || Next() == u'\n' || Next() == u'\r')) {
      ++at_;
    }
  }

  bool Digits() {
    const size_t start = at_;
    while (More() && IsDigit(Next())) ++at_;
    return at_ > start;
  }

  bool Literal(std::u16string_view literal) {
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }

  // The four hex digits of a \u escape.
  bool HexUnit(uint32_t& unit) {
    if (text_.size() - at_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char16_t digit = text_[at_++];
      uint32_t value = 0;
      if (IsDigit(digit)) {
        value = static_cast<uint32_t>(digit - u'0');
      } else if (digit >= u'a' && digit <= u'f') {
        value = static_cast<uint32_t>(digit - u'a' + 10);
      } else if (digit >= u'A' && digit <= u'F') {
        value = static_cast<uint32_t>(digit - u'A' + 10);
      } else {
        return false;
      }
      unit = unit * 16 + value;
    }
    return true;
  }

  // A string at its opening quote; surrogates must come in pairs, escaped
  // or not.
  bool String() {
    ++at_;
    bool lowExpected = false;
    while (More()) {
      const char16_t raw = text_[at_++];
      if (raw == u'"') return !lowExpected;
      if (raw < 0x20) return false;
      uint32_t unit = raw;
      if (raw == u'\\') {
        if (!More()) return false;
        const char16_t escape = text_[at_++];
        if (escape == u'u') {
          if (!HexUnit(unit)) return false;
        } else if (std::u16string_view(u"\"\\/bfnrt").find(escape) == std::u16string_view::npos) {
          return false;
        } else {
          unit = u'a';  // an ordinary character
        }
      }
      if (lowExpected != text::IsLowSurrogate(unit)) return false;
      lowExpected = text::IsHighSurrogate(unit);
    }
    return false;
  }

  bool Scalar() {
    switch (Next()) {
      case u'"':
        return String();
      case u't':
        return Literal(u"true");
      case u'f':
        return Literal(u"false");
      case u'n':
        return Literal(u"null");
      default:
        return Number();
    }
  }

  // `"name" :` of an object member.
  bool MemberName() {
    Space();
    if (!More() || Next() != u'"' || !String()) return false;
    Space();
    return Take(u':');
  }

  std::u16string_view text_;
  size_t at_ = 0;
};

bool IsJsonContainerOfDepth(std::u16string_view text, size_t maxDepth) noexcept {
  try {
    return JsonCheck(text).Container(maxDepth);
  } catch (...) {  // no memory for the stack of containers
    return false;
  }
}

}  // namespace

bool IsJsonNumber(std::u16string_view text) noexcept {
  JsonCheck check(text);
  return check.Number() && check.AtEnd();
}

bool IsJsonContainer(std::u16string_view text) noexcept {
  return IsJsonContainerOfDepth(text, SIZE_MAX);
}

bool FitsCellKind(int32_t kind, std::u16string_view text) noexcept {
  switch (kind) {
    case kCellNull:
    case kCellString:
      return true;
    case kCellNumber:
      return IsJsonNumber(text);
    case kCellBoolean:
      return text == u"true" || text == u"false";
    case kCellJson:
      return IsJsonContainerOfDepth(text, kJsonCellMaxDepth);
    default:
      return false;
  }
}

}  // namespace RESTClient
