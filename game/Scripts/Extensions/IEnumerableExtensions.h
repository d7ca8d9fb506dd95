#pragma once
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/Quenby/ToolKit/Entries.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

namespace Scripts::Extensions {

// Random picks over sequences (any input range), through the engine's random source. An
// empty sequence is an InvalidOperationError "No data in collection".
struct IEnumerableExtensions {
    IEnumerableExtensions() = delete;

    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandom(const R& sequence) {
        const auto items = Items(sequence);
        return items[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
    }

    // getValue maps an item to (weight, value). r is drawn from [0, sum]; the items from the
    // second on take their weights' share from the bottom of the range, the first item the rest.
    // A zero sum is an InvalidOperationError "Sum weight = 0"; negative weights are taken as they are.
    template <std::ranges::input_range R, typename F>
    static auto GetRandom(const R& sequence, F getValue) {
        const auto items = Items(sequence);
        float sum = 0;
        for (const auto& item : items) sum += static_cast<float>(getValue(item).first);
        const float magnitude = std::fabs(sum);
        if (magnitude < std::max(1e-6f * magnitude, 8 * std::numeric_limits<float>::denorm_min()))
            throw Engine::InvalidOperationError("Sum weight = 0");
        float r = Engine::Random::Range(0.0f, sum);
        for (size_t i = 1; i < items.size(); ++i) {
            auto [weight, value] = getValue(items[i]);
            if (r < static_cast<float>(weight)) return value;
            r -= static_cast<float>(weight);
        }
        return getValue(items.front()).second;
    }

    // One of the items with the largest value, ties drawn at random.
    template <std::ranges::input_range R, typename F>
    static std::ranges::range_value_t<R> MaxBy(const R& sequence, F getValue) {
        return ExtremeBy(sequence, getValue, [](const auto& a, const auto& b) { return a < b; });
    }
    template <std::ranges::input_range R, typename F>
    static std::ranges::range_value_t<R> MinBy(const R& sequence, F getValue) {
        return ExtremeBy(sequence, getValue, [](const auto& a, const auto& b) { return b < a; });
    }

    // The source (a component or scene object, or a pointer to one) nearest to the target's
    // position in the scene.
    template <std::ranges::input_range R, typename Target>
    static std::ranges::range_value_t<R> GetNearestTo(const R& sources, const Target& target) {
        const auto targetPosition = PositionOf(target);
        return MinBy(sources, [&targetPosition](const auto& source) {
            const auto p = PositionOf(source);
            const float dx = p.x - targetPosition.x, dy = p.y - targetPosition.y, dz = p.z - targetPosition.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        });
    }

private:
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Items(const R& sequence) {
        std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(sequence), std::ranges::end(sequence));
        if (items.empty()) throw Engine::InvalidOperationError("No data in collection");
        return items;
    }

    template <std::ranges::input_range R, typename F, typename Less>
    static std::ranges::range_value_t<R> ExtremeBy(const R& sequence, F getValue, Less less) {
        const auto items = Items(sequence);
        auto extreme = getValue(items.front());
        for (const auto& item : items)
            if (less(extreme, getValue(item))) extreme = getValue(item);
        std::vector<std::ranges::range_value_t<R>> ties;
        for (const auto& item : items)
            if (getValue(item) == extreme) ties.push_back(item);
        return ties[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(ties.size())))];
    }

    template <typename T>
    static auto PositionOf(const T& item) {
        return Quenby::ToolKit::Entries::Deref(item).GetTransform().Position();
    }
};

}  // namespace Scripts::Extensions
