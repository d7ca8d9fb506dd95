/*
 * Tracks which process-wide value tables hold an entry for a container, so that Dispose can clear
 * exactly those. AddIn records each new entry under a removal id, RemoveIn strikes it off, and
 * Dispose walks what is left and returns the emptied record to a pool for the next container.
 */
#include "game/Quenby/ToolKit/ObjectContainer/ZContainer.h"

#include "engine/core/Log.h"

namespace Quenby::ToolKit {

std::unordered_map<std::int64_t, ZContainer::RemovalTable*>& ZContainer::StaticRemovals() {
    static auto* removals = new std::unordered_map<std::int64_t, RemovalTable*>();
    return *removals;
}

ZContainer::ZContainer() : _instanceID(LAST_CONTAINER_ID++) {}

ZContainer::~ZContainer() { Dispose(); }

ZContainer::RemovalTable& ZContainer::Removals() {
    auto& all = StaticRemovals();
    auto it = all.find(_instanceID);
    if (it != all.end()) return *it->second;
    // Reached on the first stored value; a pooled table comes back empty because Dispose clears it
    // before release.
    RemovalTable* table = Pool<RemovalTable>::Get();
    all.emplace(_instanceID, table);
    return *table;
}

bool ZContainer::RefusedAsDisposed(const char* call) const {
    if (_disposed) Engine::Log::Error("cannot call {} on disposed ZContainer", call);
    return _disposed;
}

bool ZContainer::HasIn(IValueTable& table) {
    if (RefusedAsDisposed("Has")) return false;
    return table.Find(_instanceID) != nullptr;
}

void* ZContainer::GetIn(IValueTable& table) {
    if (RefusedAsDisposed("Get")) return table.Default();
    if (void* value = table.Find(_instanceID)) return value;
    Engine::Log::Error("cannot find value of type: " + table.ShortName() + ", to Get");
    return table.Default();
}

IObjectContainer* ZContainer::AddIn(IValueTable& table, void* value) {
    if (RefusedAsDisposed("Add")) return nullptr;
    // Replacing a value keeps its removal id. New ids run 0, 1, 2, so the -1 that Erase returns
    // for a missing entry never clashes.
    if (table.Assign(_instanceID, value)) return this;
    const std::int64_t removalID = ++_lastRemovalID;
    table.Insert(_instanceID, value, removalID);
    Removals().emplace(removalID, &table);
    return this;
}

bool ZContainer::RemoveIn(IValueTable& table) {
    if (RefusedAsDisposed("Remove")) return false;
    const std::int64_t removalID = table.Erase(_instanceID);
    if (removalID < 0) return false;
    Removals().erase(removalID);
    return true;
}

void ZContainer::Dispose() {
    if (_disposed) return;
    // Set before the values are erased: a value whose destructor calls this container is refused
    // and cannot alter the table being walked.
    _disposed = true;
    auto& all = StaticRemovals();
    auto it = all.find(_instanceID);
    if (it == all.end()) return;
    RemovalTable* table = it->second;
    all.erase(it);
    for (auto& [removalID, values] : *table) values->Erase(_instanceID);
    table->clear();
    Pool<RemovalTable>::Release(table);
}

}  // namespace Quenby::ToolKit
