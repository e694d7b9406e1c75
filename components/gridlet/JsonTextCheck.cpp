#include "JsonTextCheck.h"

#include <cstdint>
#include <vector>

#include "GridletGuard.h"

namespace RESTClient::gridlet {

namespace {

bool IsDigit(char16_t unit) {
  return unit >= u'0' && unit <= u'9';
}

bool IsHexDigit(char16_t unit) {
  return IsDigit(unit) || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

bool IsHighSurrogate(uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A checker of JSON text over UTF-16 that walks the text once, with an
// explicit stack instead of recursion, so no nesting can overflow it.
class JsonChecker {
 public:
  explicit JsonChecker(std::u16string_view text) : text_(text) {}

  bool CheckContainer(size_t maxDepth) {
    SkipSpace();
    if (AtEnd() || (Peek() != u'[' && Peek() != u'{')) return false;
    if (!CheckValues(maxDepth)) return false;
    SkipSpace();
    return AtEnd();
  }

  // Consumes a number at the position; false when there is none.
  bool ScanNumber() {
    if (!AtEnd() && Peek() == u'-') ++at_;
    if (AtEnd()) return false;
    if (Peek() == u'0') {
      ++at_;
    } else if (IsDigit(Peek())) {
      while (!AtEnd() && IsDigit(Peek())) ++at_;
    } else {
      return false;
    }
    if (!AtEnd() && Peek() == u'.') {
      ++at_;
      if (!ScanDigits()) return false;
    }
    if (!AtEnd() && (Peek() == u'e' || Peek() == u'E')) {
      ++at_;
      if (!AtEnd() && (Peek() == u'+' || Peek() == u'-')) ++at_;
      if (!ScanDigits()) return false;
    }
    return true;
  }

  bool AtEnd() const { return at_ >= text_.size(); }

 private:
  char16_t Peek() const { return text_[at_]; }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == u' ' || Peek() == u'\t' || Peek() == u'\n' || Peek() == u'\r')) {
      ++at_;
    }
  }

  bool ScanDigits() {
    const size_t start = at_;
    while (!AtEnd() && IsDigit(Peek())) ++at_;
    return at_ > start;
  }

  bool ScanLiteral(std::u16string_view literal) {
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }

  // \uXXXX after the backslash and the u.
  bool ScanHexUnit(uint32_t& unit) {
    if (text_.size() - at_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char16_t digit = text_[at_++];
      if (!IsHexDigit(digit)) return false;
      unit = unit * 16 + static_cast<uint32_t>(digit <= u'9'   ? digit - u'0'
                                               : digit <= u'F' ? digit - u'A' + 10
                                                               : digit - u'a' + 10);
    }
    return true;
  }

  bool ScanString() {
    ++at_;                   // the opening quote
    bool expectLow = false;  // after a high surrogate
    while (!AtEnd()) {
      uint32_t unit = Peek();
      ++at_;
      if (unit == u'"') return !expectLow;
      if (unit < 0x20) return false;
      if (unit == u'\\') {
        if (AtEnd()) return false;
        const char16_t escape = text_[at_++];
        if (escape == u'u') {
          if (!ScanHexUnit(unit)) return false;
        } else if (std::u16string_view(u"\"\\/bfnrt").find(escape) == std::u16string_view::npos) {
          return false;
        } else {
          unit = u'a';  // an ordinary character
        }
      }
      if (expectLow != IsLowSurrogate(unit)) return false;
      expectLow = IsHighSurrogate(unit);
    }
    return false;
  }

  bool ScanScalar() {
    switch (Peek()) {
      case u'"':
        return ScanString();
      case u't':
        return ScanLiteral(u"true");
      case u'f':
        return ScanLiteral(u"false");
      case u'n':
        return ScanLiteral(u"null");
      default:
        return ScanNumber();
    }
  }

  // The value at the position and everything nested in it.
  bool CheckValues(size_t maxDepth) {
    std::vector<bool> inArray;  // one per open container
    while (true) {
      // A value is expected here.
      SkipSpace();
      if (AtEnd()) return false;
      const char16_t first = Peek();
      if (first == u'[' || first == u'{') {
        ++at_;
        if (inArray.size() == maxDepth) return false;
        inArray.push_back(first == u'[');
        SkipSpace();
        if (!AtEnd() && Peek() == (first == u'[' ? u']' : u'}')) {
          ++at_;
          inArray.pop_back();
        } else if (first == u'{' && !ScanMemberName()) {
          return false;
        } else {
          continue;
        }
      } else if (!ScanScalar()) {
        return false;
      }
      // After a value: a separator, or the end of containers.
      while (true) {
        if (inArray.empty()) return true;
        SkipSpace();
        if (AtEnd()) return false;
        const char16_t next = text_[at_++];
        if (next == u',') {
          if (!inArray.back() && !ScanMemberName()) return false;
          break;
        }
        if (next != (inArray.back() ? u']' : u'}')) return false;
        inArray.pop_back();
      }
    }
  }

  // `"name" :` of an object member.
  bool ScanMemberName() {
    SkipSpace();
    if (AtEnd() || Peek() != u'"' || !ScanString()) return false;
    SkipSpace();
    if (AtEnd() || Peek() != u':') return false;
    ++at_;
    return true;
  }

  std::u16string_view text_;
  size_t at_ = 0;
};

}  // namespace

bool IsJsonNumber(std::u16string_view text) noexcept {
  JsonChecker checker(text);
  return checker.ScanNumber() && checker.AtEnd();
}

bool IsJsonContainer(std::u16string_view text, size_t maxDepth) noexcept {
  // Out of memory for the stack of containers: not checked, so false.
  return GuardedOr(false, [&] { return JsonChecker(text).CheckContainer(maxDepth); });
}

}  // namespace RESTClient::gridlet
