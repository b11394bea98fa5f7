#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace yorune {

template <class Signature>
class FunctionRef;

/// A non-owning reference to a callable, for a function a caller hands in for the length of one
/// call. Two words, no allocation; the callable must outlive the call it is passed to. A function
/// or function pointer is held by its address, so `FunctionRef<int()> f = plainFunction;` and a
/// default argument naming a function are safe.
template <class Result, class... Arguments>
class FunctionRef<Result(Arguments...)> {
 public:
  template <class Callable>
  requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
           std::is_invocable_r_v<Result, Callable&, Arguments...>) FunctionRef(Callable&& callable)
  noexcept  // NOLINT(google-explicit-constructor)
  {
    using Stored = std::remove_reference_t<Callable>;
    if constexpr (std::is_function_v<std::remove_pointer_t<std::decay_t<Callable>>>) {
      // A function's address is no object pointer: it is kept in the function slot, converted to
      // one common type and back, which the language allows.
      using Pointer = std::decay_t<Callable>;
      target_.function = reinterpret_cast<void (*)()>(static_cast<Pointer>(callable));
      call_ = [](Target target, Arguments... arguments) -> Result {
        return reinterpret_cast<Pointer>(target.function)(std::forward<Arguments>(arguments)...);
      };
    } else {
      target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
      call_ = [](Target target, Arguments... arguments) -> Result {
        return (*static_cast<Stored*>(target.object))(std::forward<Arguments>(arguments)...);
      };
    }
  }

  Result operator()(Arguments... arguments) const {
    return call_(target_, std::forward<Arguments>(arguments)...);
  }

 private:
  union Target {
    void* object;
    void (*function)();
  };
  Target target_;
  Result (*call_)(Target, Arguments...);
};

}  // namespace yorune
