// A byte iterator over the body that reports how far the JSON parser has
// read. The parser's SAX interface hands integers over as values only, and
// other numbers with the locale's decimal point; with the read position the
// handler finds every number's text in the body, so that "-0", "1.0" and
// all others keep the form they were written in.
#pragma once

#include <cstddef>
#include <iterator>

namespace RESTClient::gridlet {

// The body and the parser's read position in it: one past the last byte
// the parser has taken.
struct ParsePosition {
  const char* begin = nullptr;
  const char* end = nullptr;
  const char* cursor = nullptr;
};

class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, ParsePosition* position) : at_(at), position_(position) {}

  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    position_->cursor = ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  ParsePosition* position_;
};

}  // namespace RESTClient::gridlet
