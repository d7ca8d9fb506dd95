#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/DelegateKeyIndex.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Engine {

// The entries of a multicast event, in the order they were added. Adding appends (the
// same callback may stand twice); removing takes out the last entry equal to a key, found
// through an index of the keys, so removing any entry costs the same however long the list
// is. An invocation runs over the list as it was when it began: entries added meanwhile
// wait for the next one, entries removed meanwhile are still called.
//
// The entries lie in one array, walked straight through by an invocation. While one runs,
// nothing in the array moves (a running callback must stay where it is): removed entries
// stay as gaps and new ones wait in a side list of fixed places; both are settled once no
// invocation runs. Settling reuses the storage, so once the list has grown, adding and
// removing allocate nothing.
template <typename Callback>
class CallbackList {
public:
    CallbackList() = default;
    // The entries of `other`, in order (for a copy that is about to change).
    CallbackList(const CallbackList& other) {
        auto copy = [&](const Entry& e) {
            if (e.Live()) Add(e.callback);
        };
        for (const Entry& e : other._entries) copy(e);
        for (const Entry& e : other._added) copy(e);
    }
    CallbackList& operator=(const CallbackList&) = delete;

    void Add(Callback callback) {
        const bool aside = _running > 0;
        if (aside) {
            _added.emplace_back();
            _unsettled = true;
        } else {
            _entries.emplace_back();
        }
        Entry& entry = aside ? _added.back() : _entries.back();
        const std::uint32_t place = aside ? static_cast<std::uint32_t>(_added.size() - 1) | Aside
                                          : static_cast<std::uint32_t>(_entries.size() - 1);
        entry.callback = std::move(callback);
        // The newest of its key: it is the one the next removal of that key takes out.
        const DelegateKey key = entry.callback.Key();
        entry.olderSame = _keys.Find(key);
        if (entry.olderSame != None) At(entry.olderSame).newerSame = place;
        _keys.Set(key, place);
        ++_live;
    }

    bool Contains(const DelegateKey& key) const { return _keys.Find(key) != None; }

    // Takes out the last entry equal to `key`; returns whether there was one. With
    // `skipInRunning`, invocations already in progress do not call it either.
    bool RemoveLast(const DelegateKey& key, bool skipInRunning = false) {
        const std::uint32_t place = _keys.Find(key);
        if (place == None) return false;
        Entry& entry = At(place);
        if (entry.olderSame != None) {
            At(entry.olderSame).newerSame = None;
            _keys.Set(key, entry.olderSame);
        } else {
            _keys.Erase(key);
        }
        Retire(entry, skipInRunning);
        return true;
    }

    void Clear() {
        _keys.Clear();
        if (_running == 0) {
            _entries.clear();  // keeps the storage
            _gaps = 0;
            _live = 0;
            return;
        }
        for (Entry& e : _entries)
            if (e.Live()) Retire(e);
        for (Entry& e : _added)
            if (e.Live()) Retire(e);
    }

    // An exception from a callback ends the invocation and propagates. When the outermost
    // invocation ends (also by an exception), the list settles and then `whenIdle` runs,
    // which may destroy the list. Always inlined: as a call of its own it costs about as
    // much again as the walk over ten entries.
    template <typename WhenIdle, typename... Values>
    [[gnu::always_inline]] inline void Invoke(WhenIdle whenIdle, Values&... values) {
        if (_live == 0) return;
        const std::uint64_t started = ++_invocations;
        const std::size_t added = _unsettled ? _added.size() : 0;
        ++_running;
        struct Done {
            CallbackList& list;
            WhenIdle& whenIdle;
            ~Done() {
                if (--list._running > 0) return;
                if (list._unsettled) list.Settle();
                whenIdle();
            }
        } done{*this, whenIdle};
        // The array stays put: nothing is added to it meanwhile.
        for (const Entry *e = _entries.data(), *end = e + _entries.size(); e != end; ++e)
            if (e->removedAt >= started) [[likely]]
                e->callback(values...);
        if (added > 0) InvokeAdded(added, started, values...);
    }

    int Count() const { return _live; }
    bool Running() const { return _running > 0; }
    // The last entry, or null for an empty list.
    const Callback* Last() const {
        for (auto e = _added.rbegin(); e != _added.rend(); ++e)
            if (e->Live()) return &e->callback;
        for (auto e = _entries.rbegin(); e != _entries.rend(); ++e)
            if (e->Live()) return &e->callback;
        return nullptr;
    }

private:
    // The entries added during an outer invocation that still runs: they were there when
    // this one began. Out of line, to keep the common path short.
    template <typename... Values>
    [[gnu::noinline]] void InvokeAdded(std::size_t added, std::uint64_t started, Values&... values) {
        for (std::size_t i = 0; i < added; ++i)
            if (_added[i].removedAt >= started) _added[i].callback(values...);
    }

    static constexpr std::uint32_t None = DelegateKeyIndex::None;
    static constexpr std::uint32_t Aside = 1u << 31;  // a place in the side list
    static constexpr std::uint64_t Never = UINT64_MAX;

    struct Entry {
        Callback callback;
        std::uint32_t olderSame = None, newerSame = None;  // live entries of the same key
        // The invocation count when it was removed; Never while it is in the list, so that
        // one comparison tells whether an invocation calls it.
        std::uint64_t removedAt = Never;
        bool Live() const { return removedAt == Never; }
    };

    Entry& At(std::uint32_t place) { return place & Aside ? _added[place & ~Aside] : _entries[place]; }

    // Out of its key's chain at once; out of the array when the list settles.
    void Retire(Entry& entry, bool skipInRunning = false) {
        if (entry.newerSame != None) At(entry.newerSame).olderSame = entry.olderSame;
        if (entry.olderSame != None) At(entry.olderSame).newerSame = entry.newerSame;
        entry.removedAt = skipInRunning ? 0 : _invocations;  // 0: below every running invocation's start
        --_live;
        ++_gaps;
        if (_running > 0) {  // the running invocation may still call it
            _unsettled = true;
            return;
        }
        entry.callback = {};  // let go of what it holds now
        if (_gaps > 8 && _gaps * 2 > _entries.size()) Settle();
    }

    // Closes the gaps and moves the side list into the array, renumbering the key chains
    // and the index. Only while no invocation runs.
    void Settle() {
        if (_gaps == 0 && _added.empty()) return;
        _renumbered.assign(_entries.size(), None);
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < _entries.size(); ++i) {
            if (!_entries[i].Live()) continue;
            _renumbered[i] = kept;
            if (kept != i) _entries[kept] = std::move(_entries[i]);
            ++kept;
        }
        const std::uint32_t fromArray = kept;
        _entries.resize(kept);  // shrinking keeps the storage
        for (Entry& e : _added)
            if (e.Live()) _entries.push_back(std::move(e));
        auto renumber = [&](std::uint32_t place) -> std::uint32_t {
            if (place == None) return None;
            if (!(place & Aside)) return _renumbered[place];
            // Live side entries keep their order after the array's.
            return fromArray + _addedRank[place & ~Aside];
        };
        _addedRank.assign(_added.size(), None);
        for (std::uint32_t i = 0, rank = 0; i < _added.size(); ++i)
            if (_added[i].Live()) _addedRank[i] = rank++;
        for (std::uint32_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            e.olderSame = renumber(e.olderSame);
            e.newerSame = renumber(e.newerSame);
            if (e.newerSame == None) _keys.Set(e.callback.Key(), i);
        }
        _added.clear();
        _gaps = 0;
        _unsettled = false;
    }

    // What an invocation reads first, together.
    std::vector<Entry> _entries;
    std::uint64_t _invocations = 0;
    int _running = 0;
    int _live = 0;
    bool _unsettled = false;   // side entries or gaps made while invoking
    std::deque<Entry> _added;  // added while invoking; fixed places
    std::size_t _gaps = 0;
    std::vector<std::uint32_t> _renumbered, _addedRank;  // kept for reuse by Settle
    DelegateKeyIndex _keys;
};

}  // namespace Engine
