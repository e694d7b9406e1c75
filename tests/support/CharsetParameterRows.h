// Content-Type values and the charset each names, for both readers of the
// charset parameter: the module's (upper-cased result) and the command's
// (lower-cased result), so that the two are held to the same rules.
#pragma once

namespace RESTClient::test {

struct CharsetParameterRow {
  const char16_t* contentType;  // the value, as the transport hands it out
  const char16_t* charset;      // the charset named, as written; null: none;
                                // empty: an empty name, which also names none
};

inline constexpr CharsetParameterRow kCharsetParameterRows[] = {
    {u"application/json; charset=utf-8", u"utf-8"},
    {u"text/plain;CharSet=Shift_JIS", u"Shift_JIS"},
    {u"charset=utf-8", u"utf-8"},  // no type: the parameter still counts
    {u"x; charset=\u00e9t\u00e9", u"\u00e9t\u00e9"},
    {u"text/plain", nullptr},
    {u"", nullptr},
    // The value ends at the next ';', blanks around it and the ';' dropped.
    {u"text/plain; charset=utf-8; format=flowed", u"utf-8"},
    {u"text/plain \t;\t charset=\t utf-8 \t;\tformat=flowed", u"utf-8"},
    {u"text/plain; charset=utf-8 \t", u"utf-8"},
    // A quoted-string, unquoted and its escapes undone.
    {u"text/plain; charset=\"utf-8\"", u"utf-8"},
    {u"text/plain; charset=\"ut\\f-8\"", u"utf-8"},
    {u"text/plain; charset=\"x\\\";y\"; format=flowed", u"x\";y"},
    {u"text/plain; charset=\"utf-8;x\"", u"utf-8;x"},
    {u"text/plain; name=\"a; charset=iso-8859-1\"; charset=utf-8", u"utf-8"},
    // Only a parameter named "charset", written without blanks around '='.
    {u"xcharset=utf-8", nullptr},
    {u"text/plain; xcharset=utf-8", nullptr},
    {u"text/plain; xcharset=utf-8; charset=iso-8859-1", u"iso-8859-1"},
    {u"text/plain; charset = utf-8", nullptr},
    {u"text/plain; charset =utf-8", nullptr},
    // An empty value makes the name empty, which names none (and for a
    // response keeps no earlier charset either).
    {u"text/plain; charset=", u""},
    {u"text/plain; charset=\"\"", u""},
    {u"text/plain; charset=; charset=utf-8", u""},
    // Fields joined by ", ": a new type brings its own charset or none, the
    // same type keeps the earlier one unless it names another.
    {u"text/html; charset=utf-8, text/html", u"utf-8"},
    {u"text/html; charset=utf-8, TEXT/HTML ; format=flowed", u"utf-8"},
    {u"text/html; charset=utf-8, , text/html", u"utf-8"},
    {u"text/html; charset=utf-8, text/plain", nullptr},
    {u"text/plain, text/html; charset=iso-8859-1", u"iso-8859-1"},
    {u"text/plain; charset=utf-8, text/plain; charset=iso-8859-1", u"iso-8859-1"},
    {u"text/plain; charset=\"utf-8,latin1\", text/plain", u"utf-8,latin1"},
};

}  // namespace RESTClient::test
