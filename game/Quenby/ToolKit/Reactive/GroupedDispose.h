/*
 * Bundles several disposables into one source, so that a single handle can end them all. Setup
 * moves the items into the leading slots and fills the rest with empty handles; OnDispose later
 * walks the slots in order and then clears them. GroupedDisposeFor picks the matching eight-slot
 * type for a shorter list of types.
 */
#pragma once
#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"

#include <optional>
#include <tuple>
#include <utility>

namespace Quenby::ToolKit {

// Declared only, because DisposableStruct.h includes this header after defining the class; naming
// it as a template argument needs no more.
class DisposableStruct;

// Disposes up to eight disposables in order, once.
template <typename T1, typename T2, typename T3, typename T4, typename T5, typename T6, typename T7, typename T8>
class GroupedDispose final : public InternalFactoryItemBase {
public:
    // Returns the item itself so the caller can wrap it in a handle in the same expression.
    template <typename... Items>
    GroupedDispose* Setup(Items... items) {
        SetupFrom(std::index_sequence_for<Items...>{}, std::move(items)...);
        return this;
    }
    ~GroupedDispose() override {
        if (ShouldReportLeak()) Engine::Log::Error("GroupedDispose memory leak");
    }

protected:
    void OnDispose() override {
        // The comma fold runs left to right, and a slot already cleared is skipped.
        std::apply([](auto&... item) { ((item ? item->Dispose() : void()), ...); }, _items);
        // A second pass, so no handle lets go of its source until the whole group has been
        // disposed.
        std::apply([](auto&... item) { (item.reset(), ...); }, _items);
    }

private:
    template <std::size_t... I, typename... Items>
    void SetupFrom(std::index_sequence<I...>, Items... items) {
        ((std::get<I>(_items) = std::move(items)), ...);
        // The remaining slots hold empty handles.
        FillFrom<sizeof...(Items)>();
    }
    // Recursion over the slot index: after three items it fills slots 3 to 7 and stops at 8.
    template <std::size_t I>
    void FillFrom() {
        if constexpr (I < 8) {
            std::get<I>(_items).emplace();
            FillFrom<I + 1>();
        }
    }

    std::tuple<std::optional<T1>, std::optional<T2>, std::optional<T3>, std::optional<T4>, std::optional<T5>,
               std::optional<T6>, std::optional<T7>, std::optional<T8>>
        _items;
};

namespace GroupedDisposeDetail {
template <typename... Ts>
struct Padded;
template <typename... Ts>
requires(sizeof...(Ts) == 8) struct Padded<Ts...> {
    using Type = GroupedDispose<Ts...>;
};
// Appends one DisposableStruct per step until eight types are reached, so two types take six
// steps. More than eight match neither specialisation and fail to compile.
template <typename... Ts>
requires(sizeof...(Ts) < 8) struct Padded<Ts...> {
    using Type = typename Padded<Ts..., DisposableStruct>::Type;
};
}  // namespace GroupedDisposeDetail

// The grouped item for the given leading types, the remaining slots DisposableStruct.
template <typename... Ts>
using GroupedDisposeFor = typename GroupedDisposeDetail::Padded<Ts...>::Type;

}  // namespace Quenby::ToolKit
