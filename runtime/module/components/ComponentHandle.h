// An owning handle of one object that a component made: it calls the
// object's release slot when it goes or is reset, so that no path forgets
// it and none releases it twice.
#pragma once

#include <utility>

namespace RESTClient {

template <class Object, void (Object::*Release)() noexcept>
class ComponentHandle {
 public:
  ComponentHandle() noexcept = default;
  explicit ComponentHandle(Object* object) noexcept : object_(object) {}
  ComponentHandle(ComponentHandle&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)) {}
  ComponentHandle& operator=(ComponentHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  ComponentHandle(const ComponentHandle&) = delete;
  ComponentHandle& operator=(const ComponentHandle&) = delete;
  ~ComponentHandle() { reset(); }

  // Releases the held object, if any, and holds `object` instead.
  void reset(Object* object = nullptr) noexcept {
    Object* const old = std::exchange(object_, object);
    if (old != nullptr) (old->*Release)();
  }

  Object* get() const noexcept { return object_; }
  Object* operator->() const noexcept { return object_; }
  Object& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  Object* object_ = nullptr;
};

}  // namespace RESTClient
