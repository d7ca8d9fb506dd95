#pragma once
#include "engine/core/Errors.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// A data file's JSON, its objects' fields in file order.
using DataJson = nlohmann::ordered_json;

// A data file that cannot be used. The message is one line: the file, the place in it
// as a JSON pointer ("/" for the top), and what was expected there:
// "resources/config.json: /ListTimeoutSeconds: expected a number, not \"five\"".
// Text that is not JSON gives the line and column instead of the pointer.
class DataError : public Error {
public:
    using Error::Error;
};

// One value of a data file with its place. A value refers into its DataFile, which must
// outlive it.
class DataValue {
public:
    DataValue(const DataJson& json, std::shared_ptr<const std::string> file, std::string place)
        : _json(&json), _file(std::move(file)), _place(std::move(place)) {}

    const DataJson& Json() const { return *_json; }
    const std::string& File() const { return *_file; }
    // The JSON pointer of this value, "/" for the top.
    std::string Place() const { return _place.empty() ? "/" : _place; }

    // Fails with a DataError at this value's place: "FILE: PLACE: what".
    [[noreturn]] void Fail(const std::string& what) const;
    // The same at the place of this object's field `key`, present or not.
    [[noreturn]] void FailAt(std::string_view key, const std::string& what) const;

    bool IsObject() const { return _json->is_object(); }
    bool Has(const char* key) const;
    // The field, or nothing when it is absent; fails unless this is an object. A null is
    // present: reading it as a value fails.
    std::optional<DataValue> Find(const char* key) const;
    // The field; fails when absent, `what` saying what it holds.
    DataValue Field(const char* key, std::string_view what = {}) const;
    // Every field of this object, in file order; fails unless this is an object.
    std::vector<std::pair<std::string, DataValue>> Members() const;
    // Fails unless this is an object whose fields are all among `keys`.
    void AllowOnly(std::initializer_list<const char*> keys) const;
    // Fails unless this is an object (`what` names what one is).
    void ExpectObject(std::string_view what = "an object") const;

    // Fails unless this is a list; its length and its entries.
    std::size_t Size() const;
    DataValue operator[](std::size_t index) const;

    // The value as T: true or false, a text, a number T holds (a whole one for a whole T),
    // or a list of such (std::vector). Anything else, including a number out of T's range,
    // fails naming the value.
    template <typename T>
    T As() const;
    // A number of T from `min` to `max`.
    template <typename T>
    T Within(T min, T max) const;

    // The field as T, or `fallback` when it is absent.
    template <typename T>
    T Get(const char* key, T fallback) const {
        const auto field = Find(key);
        return field ? field->As<T>() : fallback;
    }
    template <typename T>
    T Require(const char* key) const {
        return Field(key).As<T>();
    }

    // The value as JSON text, for messages.
    std::string Dump() const;

private:
    DataValue Child(const DataJson& json, const std::string& step) const;

    const DataJson* _json;
    std::shared_ptr<const std::string> _file;
    std::string _place;  // "" for the top; steps escaped as JSON pointers escape them
};

// A parsed data file. Every failure is a DataError naming the file.
class DataFile {
public:
    // A data file is small; anything beyond this is not one.
    static constexpr std::size_t DefaultMaxBytes = 16u << 20;

    // Reads a regular file of at most `maxBytes` (a FIFO, a device or a folder is refused,
    // never waited on) and parses it.
    static DataFile Load(const std::filesystem::path& file, std::size_t maxBytes = DefaultMaxBytes);
    // Parses `text`; `name` stands for the file in messages.
    static DataFile Parse(std::string_view text, std::string name);

    DataValue Root() const { return DataValue(*_json, _name, ""); }
    const std::string& Name() const { return *_name; }

private:
    DataFile(std::shared_ptr<const DataJson> json, std::shared_ptr<const std::string> name)
        : _json(std::move(json)), _name(std::move(name)) {}
    std::shared_ptr<const DataJson> _json;
    std::shared_ptr<const std::string> _name;
};

namespace DataValueDetail {
template <typename T>
struct IsVector : std::false_type {};
template <typename U>
struct IsVector<std::vector<U>> : std::true_type {};
}  // namespace DataValueDetail

template <typename T>
T DataValue::As() const {
    const DataJson& value = *_json;
    if constexpr (DataValueDetail::IsVector<T>::value) {
        T list;
        const std::size_t size = Size();
        list.reserve(size);
        for (std::size_t i = 0; i < size; ++i) list.push_back((*this)[i].template As<typename T::value_type>());
        return list;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) Fail("expected true or false, not " + Dump());
        return value.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) Fail("expected a text, not " + Dump());
        return value.get<std::string>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) Fail("expected a whole number, not " + Dump());
        // Compared before converting: the library would wrap or cut a value T cannot hold.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                : value.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                      (value.get<long long>() < 0 ||
                       static_cast<unsigned long long>(value.get<long long>()) <=
                           static_cast<unsigned long long>(std::numeric_limits<T>::max()));
        if (!fits)
            Fail(fmt::format("{} is out of range ({} to {})", Dump(), std::numeric_limits<T>::min(),
                             std::numeric_limits<T>::max()));
        return value.get<T>();
    } else {
        static_assert(std::is_floating_point_v<T>, "a data value is a bool, a text or a number");
        if (!value.is_number()) Fail("expected a number, not " + Dump());
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            Fail(fmt::format("{} is out of range", Dump()));
        return static_cast<T>(number);
    }
}

template <typename T>
T DataValue::Within(T min, T max) const {
    const T number = As<T>();
    if (!(number >= min && number <= max)) Fail(fmt::format("{} is outside {} to {}", Dump(), min, max));
    return number;
}

}  // namespace Engine
