/*
 * Turns a request's header lines into a libcurl list and reuses it while its inputs stay the same.
 * Prepare decides whether the current list still fits, Build fills a new one, and HasHeader keeps
 * a suppressing line from joining one the caller gave.
 */
#include "CurlHeaderList.h"

#include <string>
#include <string_view>

#include "AsciiText.h"
#include "RedirectChain.h"
#include "curlsupport/CurlHeaderLine.h"

namespace RESTClient::transport {

namespace {

bool HasHeader(const HeaderLines& lines, std::string_view name) noexcept {
  for (const auto& header : lines) {
    if (EqualsIgnoringAsciiCase(header.first, name)) return true;
  }
  return false;
}

}  // namespace

bool CurlHeaderList::Prepare(const std::shared_ptr<const HeaderLines>& lines, bool dropCredentials,
                             bool withBody) {
  // Compares the pointer, not the text: equal lines in a new object build a new list. Holding
  // `lines_` keeps that address from being reused.
  if (built_ && lines == lines_ && dropCredentials == dropCredentials_ && withBody == withBody_) {
    return true;
  }
  // Reset first, so that a Build that fails or throws leaves no list a later call could take for
  // current.
  built_ = false;
  list_.reset();
  lines_.reset();
  SlistPtr list;
  if (!Build(lines != nullptr ? *lines : HeaderLines(), dropCredentials, withBody, list)) {
    return false;
  }
  list_ = std::move(list);
  lines_ = lines;
  dropCredentials_ = dropCredentials;
  withBody_ = withBody;
  built_ = true;
  return true;
}

bool CurlHeaderList::Build(const HeaderLines& lines, bool dropCredentials, bool withBody,
                           SlistPtr& list) {
  std::string line;
  auto append = [&list, &line]() noexcept { return curlsupport::AppendLine(list, line.c_str()); };
  for (const auto& header : lines) {
    if (dropCredentials && StaysWithTheFirstOrigin(header.first)) continue;
    curlsupport::FormatHeaderLine(header.first, header.second, line);
    if (!append()) return false;
  }
  // "Name:" removes a line that libcurl would add: "Accept: */*" to every
  // request; "Expect: 100-continue" (large bodies) and, for POST bodies,
  // "Content-Type: application/x-www-form-urlencoded" only to requests that
  // carry a body.
  static constexpr const char* kAlways[] = {"Accept"};
  static constexpr const char* kWithBody[] = {"Expect", "Content-Type"};
  auto suppress = [&](const char* name) {
    // With "Accept: text/html" from the caller, no bare "Accept:" is added.
    if (HasHeader(lines, name)) return true;
    line.assign(name);
    line += ':';
    return append();
  };
  for (const char* name : kAlways) {
    if (!suppress(name)) return false;
  }
  if (withBody) {
    for (const char* name : kWithBody) {
      if (!suppress(name)) return false;
    }
  }
  return true;
}

}  // namespace RESTClient::transport
