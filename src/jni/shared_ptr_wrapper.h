// The heap holders behind Java handles. A Java CppSharedPtr carries the address of one holder, which
// owns one std::shared_ptr to a native object: so Java shares ownership of the object with the native
// side, and every handle is released on its own by Java's cleaner. A holder is made by the native that
// lends the object and deleted only by the cleaner's native, on whatever thread either runs.
#pragma once

#include <memory>
#include <utility>

namespace SharedPtr {

// Lets the cleaner delete a holder without knowing what it holds, and lets a reader check which
// holder a handle carries.
class WrapperBase {
 public:
  virtual ~WrapperBase() = default;
};

template <typename T>
class Wrapper final : public WrapperBase {
 public:
  explicit Wrapper(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}

  const std::shared_ptr<T>& pointer() const { return _pointer; }

 private:
  std::shared_ptr<T> _pointer;
};

}  // namespace SharedPtr
