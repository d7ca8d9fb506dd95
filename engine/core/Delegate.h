#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

template <typename Signature>
class Delegate;

// A callback that compares equal to its copies and to any other delegate bound to the
// same function and the same object. A delegate bound to an object does not own it:
// remove it from every event before the object dies.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A free function: equal to every delegate of the same function.
    Delegate(R (*function)(Args...)) : _call(function), _function(reinterpret_cast<const void*>(function)) {}

    // A member function bound to an object: equal to every delegate of the same pair.
    template <auto Member, typename T>
    static Delegate Bind(T* target) {
        Delegate d;
        d._call = [target](Args... args) -> R { return (target->*Member)(std::forward<Args>(args)...); };
        d._function = MemberKey<Member>();
        d._target = target;
        return d;
    }

    // Any callable; equal only to copies of this delegate.
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                          std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable) : _call(std::forward<F>(callable)), _function(NextUniqueKey()) {}

    explicit operator bool() const { return static_cast<bool>(_call); }

    R operator()(Args... args) const { return _call(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._function == b._function && a._target == b._target;
    }

private:
    template <auto Member>
    static const void* MemberKey() {
        static const char key = 0;
        return &key;
    }
    static const void* NextUniqueKey() {
        static std::uintptr_t counter = 0;
        // Odd values never collide with real (aligned) function or key addresses.
        return reinterpret_cast<const void*>((++counter << 1) | 1u);
    }

    std::function<R(Args...)> _call;
    const void* _function = nullptr;
    const void* _target = nullptr;
};

}  // namespace Engine
