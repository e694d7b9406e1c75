/*
 * Stores the fields of a token request and serves them through two sets of methods. The interface
 * operations turn pointers into optional views, call the plain setters, which check and copy, and
 * map the outcome to 1 or -1; the getters hand out pointers into the stored strings without
 * copying. Operations that may allocate run inside Status, which keeps exceptions from leaving a
 * noexcept function.
 */
#include "TokenRequest.h"

namespace RESTClient::host {

namespace {

// Keeps null and empty apart: null becomes nullopt and unsets a field, while u"" becomes a set
// text of length 0. The view still points at the caller's memory until Assign or Add copies it.
TokenRequest::OptionalText FromPointer(const char16_t* text) noexcept {
  if (text == nullptr) return std::nullopt;
  return std::u16string_view(text);
}

bool IsValueIndex(int32_t index) noexcept {
  return index >= 0 && index < kTokenRequestValueCount;
}

// 1 and the text (null when unset).
int32_t HandOut(const std::optional<std::u16string>& field, const char16_t** text) noexcept {
  // Only a missing output pointer is an error. An unset field still answers 1, with null as the
  // text, so callers must look at both the result and the pointer.
  if (text == nullptr) return -1;
  *text = field ? field->c_str() : nullptr;
  return 1;
}

// Reads one entry of a list. There is no count operation here, so a caller can walk from index 0
// until the answer is -1.
int32_t HandOutAt(const std::vector<TokenRequest::NamedText>& list, const char16_t** name,
                  const char16_t** value, int32_t index) noexcept {
  if (name == nullptr || value == nullptr) return -1;
  *name = nullptr;
  *value = nullptr;
  // Both outputs are already null here, so an index past the end leaves no stale pointers behind.
  // The test for a negative index comes before the cast, which would turn -1 into a huge size_t.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return -1;
  *name = list[static_cast<size_t>(index)].name.c_str();
  *value = list[static_cast<size_t>(index)].value.c_str();
  return 1;
}

bool Add(std::vector<TokenRequest::NamedText>& list, std::u16string_view name,
         std::u16string_view value) {
  // The limit is tested before the push, so a list holds at most kTokenRequestListLimit entries.
  // An empty value is accepted, an empty name is not.
  if (name.empty() || list.size() >= static_cast<size_t>(kTokenRequestListLimit)) return false;
  list.push_back({std::u16string(name), std::u16string(value)});
  return true;
}

// Runs a change of the plain interface for an ITokenRequest operation.
template <typename Change>
int32_t Status(Change change) noexcept {
  // The callers are noexcept, so an exception such as bad_alloc from copying a text would end the
  // process if it got past this point. A refused change and a thrown exception both come out as
  // -1.
  try {
    return change() ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

// Copies the text into the field's own string, so the caller's buffer need not outlive the call.
void TokenRequest::Assign(std::optional<std::u16string>& field, OptionalText text) {
  if (text) {
    field.emplace(*text);
  } else {
    field.reset();
  }
}

// The view refers to the stored string and holds only until that field is changed or the object
// ends. An empty but set field gives a view of length 0, not nullopt.
TokenRequest::OptionalText TokenRequest::View(const std::optional<std::u16string>& field) noexcept {
  if (!field) return std::nullopt;
  return std::u16string_view(*field);
}

// False means only a bad index; unsetting a slot with nullopt is a successful change.
bool TokenRequest::setValue(int32_t index, OptionalText text) {
  if (!IsValueIndex(index)) return false;
  Assign(values_[static_cast<size_t>(index)], text);
  return true;
}

bool TokenRequest::setValueName(int32_t index, OptionalText name) {
  if (!IsValueIndex(index)) return false;
  Assign(valueNames_[static_cast<size_t>(index)], name);
  return true;
}

// A bad index and an unset slot both read as nullopt here; GetValueAt tells them apart by its
// result.
TokenRequest::OptionalText TokenRequest::value(int32_t index) const noexcept {
  return IsValueIndex(index) ? View(values_[static_cast<size_t>(index)]) : std::nullopt;
}

TokenRequest::OptionalText TokenRequest::valueName(int32_t index) const noexcept {
  return IsValueIndex(index) ? View(valueNames_[static_cast<size_t>(index)]) : std::nullopt;
}

bool TokenRequest::addBodyParameter(std::u16string_view name, std::u16string_view value) {
  return Add(bodyParameters_, name, value);
}

bool TokenRequest::addHeader(std::u16string_view name, std::u16string_view value) {
  return Add(headers_, name, value);
}

// Like the two setters below, checks before it stores, so a refused number leaves the earlier
// setting in force.
bool TokenRequest::setClientAuthentication(int32_t style) noexcept {
  if (!IsClientAuthentication(style)) return false;
  clientAuthentication_ = style;
  return true;
}

bool TokenRequest::setSecureProtocol(int32_t value) noexcept {
  if (!IsSecureProtocol(value)) return false;
  secureProtocol_ = value;
  return true;
}

bool TokenRequest::setTimeout(int32_t seconds) noexcept {
  if (!IsTokenRequestTimeout(seconds)) return false;
  timeoutSeconds_ = seconds;
  return true;
}

int32_t TokenRequest::SetValueName(const char16_t* name, int32_t index) noexcept {
  return Status([&] { return setValueName(index, FromPointer(name)); });
}

int32_t TokenRequest::GetValueName(const char16_t** name, int32_t index) noexcept {
  if (name == nullptr) return -1;
  *name = nullptr;
  // The output is null by now, so a bad index gives -1 with null, while an unset name gives 1 with
  // null.
  if (!IsValueIndex(index)) return -1;
  return HandOut(valueNames_[static_cast<size_t>(index)], name);
}

// Needs no Status wrapper, since the plain setter is noexcept and only stores a number. The secure
// protocol and timeout setters work the same way.
int32_t TokenRequest::SetClientAuthentication(int32_t style) noexcept {
  return setClientAuthentication(style) ? 1 : -1;
}

int32_t TokenRequest::GetClientAuthentication() noexcept {
  return clientAuthentication_;
}

int32_t TokenRequest::SetValueAt(const char16_t* text, int32_t index) noexcept {
  // The lambda returns setValue's own result, so a bad index reaches the caller as -1 through
  // Status.
  return Status([&] { return setValue(index, FromPointer(text)); });
}

int32_t TokenRequest::GetValueAt(const char16_t** text, int32_t index) noexcept {
  if (text == nullptr) return -1;
  *text = nullptr;
  if (!IsValueIndex(index)) return -1;
  return HandOut(values_[static_cast<size_t>(index)], text);
}

int32_t TokenRequest::SetSecureProtocol(int32_t value) noexcept {
  return setSecureProtocol(value) ? 1 : -1;
}

int32_t TokenRequest::GetSecureProtocol() noexcept {
  return secureProtocol_;
}

int32_t TokenRequest::SetTimeout(int32_t seconds) noexcept {
  return setTimeout(seconds) ? 1 : -1;
}

int32_t TokenRequest::GetTimeout() noexcept {
  return timeoutSeconds_;
}

int32_t TokenRequest::AddBodyParameter(const char16_t* name, const char16_t* value) noexcept {
  // Tested first because building a string view from a null pointer would read through it. A null
  // value is taken as an empty text instead, so the parameter is still added.
  if (name == nullptr) return -1;
  return Status([&] { return addBodyParameter(name, value != nullptr ? value : u""); });
}

int32_t TokenRequest::GetBodyParameter(const char16_t** name, const char16_t** value,
                                       int32_t index) noexcept {
  return HandOutAt(bodyParameters_, name, value, index);
}

int32_t TokenRequest::SetOptionalTextB(const char16_t* text) noexcept {
  // The plain setter returns nothing and refuses no text, so the lambda returns true and -1 can
  // come only from an exception. The other text setters below follow this pattern.
  return Status([&] {
    setTokenLocation(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetOptionalTextB(const char16_t** text) noexcept {
  return HandOut(tokenLocation_, text);
}

int32_t TokenRequest::AddHeader(const char16_t* name, const char16_t* value) noexcept {
  // Same rule as for body parameters: a null name is refused, a null value is stored as empty.
  if (name == nullptr) return -1;
  return Status([&] { return addHeader(name, value != nullptr ? value : u""); });
}

int32_t TokenRequest::GetHeader(const char16_t** name, const char16_t** value,
                                int32_t index) noexcept {
  return HandOutAt(headers_, name, value, index);
}

int32_t TokenRequest::SetGrantType(const char16_t* text) noexcept {
  return Status([&] {
    setGrantType(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetGrantType(const char16_t** text) noexcept {
  return HandOut(grantType_, text);
}

int32_t TokenRequest::SetClientId(const char16_t* text) noexcept {
  return Status([&] {
    setClientId(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetClientId(const char16_t** text) noexcept {
  return HandOut(clientId_, text);
}

int32_t TokenRequest::SetClientSecret(const char16_t* text) noexcept {
  return Status([&] {
    setClientSecret(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetClientSecret(const char16_t** text) noexcept {
  return HandOut(clientSecret_, text);
}

// This slot holds the scope, while OptionalTextB above holds the token location; swapping the two
// would compile without complaint.
int32_t TokenRequest::SetOptionalTextA(const char16_t* text) noexcept {
  return Status([&] {
    setScope(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetOptionalTextA(const char16_t** text) noexcept {
  return HandOut(scope_, text);
}

int32_t TokenRequest::SetUserName(const char16_t* text) noexcept {
  return Status([&] {
    setUserName(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetUserName(const char16_t** text) noexcept {
  return HandOut(userName_, text);
}

int32_t TokenRequest::SetPassword(const char16_t* text) noexcept {
  return Status([&] {
    setPassword(FromPointer(text));
    return true;
  });
}

int32_t TokenRequest::GetPassword(const char16_t** text) noexcept {
  return HandOut(password_, text);
}

// Pointers that GetBodyParameter handed out earlier are no longer valid after this. Clearing an
// empty list also answers 1.
int32_t TokenRequest::RemoveBodyParameters() noexcept {
  removeBodyParameters();
  return 1;
}

// Ends the pointers from GetHeader in the same way; the body parameters are a separate list and
// stay.
int32_t TokenRequest::RemoveHeaders() noexcept {
  removeHeaders();
  return 1;
}

}  // namespace RESTClient::host
