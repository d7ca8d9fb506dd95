#pragma once
#include "engine/core/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

// A multicast event. Adding appends (the same handler may stand twice); removing takes
// out the last equal entry; an invocation runs over the list as it was when it began,
// so changes made by handlers take effect from the next invocation. An exception from a
// handler ends the invocation and propagates. Invoking with no handlers does nothing.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        Detach();
        _handlers->push_back(std::move(handler));
    }

    // Returns whether an entry was removed.
    bool Remove(const Handler& handler) {
        if (!_handlers) return false;
        auto it = std::find(_handlers->rbegin(), _handlers->rend(), handler);
        if (it == _handlers->rend()) return false;
        Detach();
        auto found = std::find(_handlers->rbegin(), _handlers->rend(), handler);
        _handlers->erase(std::next(found).base());
        return true;
    }

    void Clear() { _handlers.reset(); }

    void Invoke(Args... args) const {
        if (!_handlers || _handlers->empty()) return;
        // Holding the list keeps it unchanged: writers copy it while it is shared.
        std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
        for (const Handler& handler : *snapshot) handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    int Count() const { return _handlers ? static_cast<int>(_handlers->size()) : 0; }

private:
    // Copy-on-write: give this event its own list before changing it.
    void Detach() {
        if (!_handlers)
            _handlers = std::make_shared<std::vector<Handler>>();
        else if (_handlers.use_count() > 1)
            _handlers = std::make_shared<std::vector<Handler>>(*_handlers);
    }

    std::shared_ptr<std::vector<Handler>> _handlers;
};

}  // namespace Engine
