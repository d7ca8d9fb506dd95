#pragma once
#include <memory>

namespace Engine {

// A handle that tells whether a scene object or component still exists. It turns
// empty when the object is freed at the end of the frame in which it was destroyed.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target, std::weak_ptr<void> life) : _target(target), _life(std::move(life)) {}

    T* Get() const { return _life.expired() ? nullptr : _target; }
    bool Alive() const { return !_life.expired(); }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }

private:
    T* _target = nullptr;
    std::weak_ptr<void> _life;
};

}  // namespace Engine
