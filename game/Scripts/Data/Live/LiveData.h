#pragma once
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"

#include <memory>

#include <string>
#include <utility>

namespace Scripts::Data::Live {

// A value bound to one key of the preferences store: read once when it is made,
// written back on every assignment, after which Changed tells the new value.
template <typename T>
class LiveData {
public:
    virtual ~LiveData() = default;
    LiveData(const LiveData&) = delete;
    LiveData& operator=(const LiveData&) = delete;

    // The cached value; never reads the store.
    T Value() const { return _value; }
    // Writes the store and raises Changed even when the value is the one it had.
    void SetValue(T value) {
        _value = value;
        Save(_key, value);
        Changed.Invoke(_value);
    }

    // Handlers run in the order they were added, after the store holds the new value.
    Engine::Event<T> Changed;

    // Turns empty when this value is destroyed (its holder reset between tests), for a
    // subscriber that may outlive it and must not unsubscribe from a value that is gone.
    Engine::WeakRef<LiveData> Weak() { return Engine::WeakRef<LiveData>(this, _life); }

protected:
    explicit LiveData(std::string key) : _key(std::move(key)) {}
    // Each concrete constructor calls this once: the only read of the store.
    void ReadFromStore(T defaultValue) { _value = Load(_key, defaultValue); }

    virtual T Load(const std::string& key, T defaultValue) = 0;
    virtual void Save(const std::string& key, T value) = 0;

private:
    const std::string _key;
    T _value{};
    std::shared_ptr<char> _life = std::make_shared<char>();
};

}  // namespace Scripts::Data::Live
