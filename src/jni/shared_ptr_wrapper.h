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

// A holder's object seen as its base class B, so that the natives of B accept handles of a class
// derived from it (a simulated manager where the real one is expected).
template <typename B>
class View {
 public:
  virtual ~View() = default;
  virtual std::shared_ptr<B> viewPointer() const = 0;
};

// The base class as which the handles of T can also be read; void for none. Specialised beside T.
template <typename T>
struct ReadableAs {
  using type = void;
};

template <typename T>
class Wrapper;

namespace detail {

template <typename T, typename B>
class ViewOf : public View<B> {
 public:
  std::shared_ptr<B> viewPointer() const override { return static_cast<const Wrapper<T>*>(this)->pointer(); }
};

template <typename T>
class ViewOf<T, void> {};

}  // namespace detail

template <typename T>
class Wrapper final : public WrapperBase, public detail::ViewOf<T, typename ReadableAs<T>::type> {
 public:
  explicit Wrapper(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}

  const std::shared_ptr<T>& pointer() const { return _pointer; }

 private:
  std::shared_ptr<T> _pointer;
};

}  // namespace SharedPtr
