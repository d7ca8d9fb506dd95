#pragma once

namespace Quenby::ToolKit {

// The subscriptions whose observers stand straight in a source's callback list. Being
// listed here holds a subscription alive, as a list entry holds a wrapper observer, so a
// subscription whose handles are all dropped is no leak; the source ends those still here
// when it goes. Adding and removing cost the same wherever a subscription stands and
// allocate nothing.
class ListedSubscriptions {
public:
    class Member {
    protected:
        Member() = default;
        ~Member() = default;
        // The source goes: end the subscription, which removes it from the list.
        virtual void EndWithSource() = 0;

    private:
        friend class ListedSubscriptions;
        Member* _previous = nullptr;
        Member* _next = nullptr;
    };

    ListedSubscriptions() = default;
    ListedSubscriptions(const ListedSubscriptions&) = delete;
    ListedSubscriptions& operator=(const ListedSubscriptions&) = delete;

    void Add(Member& member) {
        member._previous = nullptr;
        member._next = _first;
        if (_first) _first->_previous = &member;
        _first = &member;
    }
    // `member` must be in this list.
    void Remove(Member& member) {
        (member._previous ? member._previous->_next : _first) = member._next;
        if (member._next) member._next->_previous = member._previous;
        member._previous = member._next = nullptr;
    }
    void EndAll() {
        while (_first) _first->EndWithSource();
    }

private:
    Member* _first = nullptr;
};

}  // namespace Quenby::ToolKit
