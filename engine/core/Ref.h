#pragma once
#include <utility>

namespace Engine {

// Shared ownership on the main thread: a plain counter inside the object, no atomics.
// T provides Retain() and Release(); Release() deletes the object (or hands it back to a
// pool) when the last holder lets go.
template <typename T>
class Ref {
public:
    Ref() = default;
    // Takes a new holder's share of `object`.
    explicit Ref(T* object) : _object(object) {
        if (_object) _object->Retain();
    }
    // Adopts a share the caller already holds.
    static Ref Adopt(T* object) {
        Ref ref;
        ref._object = object;
        return ref;
    }
    Ref(const Ref& other) : Ref(other._object) {}
    Ref(Ref&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(_object, nullptr)) object->Release();
    }
    // Gives up this share without releasing it.
    T* Detach() { return std::exchange(_object, nullptr); }

    T* Get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a._object == b._object; }

private:
    T* _object = nullptr;
};

// A base for objects held through Ref and deleted with their last holder.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void Retain() { ++_holders; }
    void Release() {
        if (--_holders == 0) delete this;
    }
    int Holders() const { return _holders; }

private:
    int _holders = 0;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace Engine
