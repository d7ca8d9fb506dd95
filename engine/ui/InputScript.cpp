#include "engine/ui/InputScript.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace Engine {
namespace {

using Type = InputScriptEvent::Type;
using Key = InputScriptEvent::Key;

struct TypeName {
    const char* name;
    Type type;
};
constexpr TypeName Types[] = {
    {"pointer_down", Type::PointerDown}, {"pointer_move", Type::PointerMove}, {"pointer_up", Type::PointerUp},
    {"key_down", Type::KeyDown},         {"key_up", Type::KeyUp},           {"network_down", Type::NetworkDown},
    {"network_up", Type::NetworkUp},
};
constexpr const char* TypeNames = "pointer_down, pointer_move, pointer_up, key_down, key_up, network_down or network_up";

bool IsPointer(Type type) { return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp; }
bool IsKey(Type type) { return type == Type::KeyDown || type == Type::KeyUp; }

// Line and column (both from 1) of a byte offset, as an editor shows them.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Checks one event of the list; `at` is its place ("/events/3").
class EventReader {
public:
    EventReader(const nlohmann::json& json, std::string at, const std::string& name, Vec2 canvas)
        : _json(json), _at(std::move(at)), _name(name), _canvas(canvas) {}

    InputScriptEvent Read(double earliest) {
        if (!_json.is_object()) throw Fail(_at, "an event is an object with \"t\" and \"type\"");
        InputScriptEvent event;
        event.time = Time(earliest);
        event.type = ReadType();
        if (IsPointer(event.type)) {
            Allow({"t", "type", "x", "y"});
            event.position = {Coordinate("x", _canvas.x), Coordinate("y", _canvas.y)};
        } else if (IsKey(event.type)) {
            Allow({"t", "type", "key"});
            event.key = ReadKey();
        } else {
            Allow({"t", "type"});
        }
        return event;
    }

private:
    InputScriptError Fail(const std::string& at, const std::string& what) const {
        return InputScriptError(fmt::format("{}: {}: {}", _name, at, what));
    }
    const nlohmann::json& Field(const char* key, const char* what) const {
        auto it = _json.find(key);
        if (it == _json.end()) throw Fail(_at, fmt::format("\"{}\" is missing ({})", key, what));
        return *it;
    }
    std::string Place(const char* key) const { return _at + "/" + key; }

    double Time(double earliest) const {
        const auto& t = Field("t", "seconds of game time since start");
        if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
            throw Fail(Place("t"), fmt::format("needs seconds of game time from 0, not {}", t.dump()));
        const double time = t.get<double>();
        if (time < earliest)
            throw Fail(Place("t"), fmt::format("{} comes before the event ahead of it ({}); events go in time order",
                                               t.dump(), earliest));
        return time;
    }
    Type ReadType() const {
        const auto& type = Field("type", TypeNames);
        if (type.is_string())
            for (const auto& known : Types)
                if (type.get_ref<const std::string&>() == known.name) return known.type;
        throw Fail(Place("type"),
                   fmt::format("unknown type {} ({})", type.dump(), TypeNames));
    }
    float Coordinate(const char* key, float size) const {
        const auto& value = Field(key, "canvas pixels from the top left");
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= size))
            throw Fail(Place(key), fmt::format("needs canvas pixels from 0 to {}, not {}", size, value.dump()));
        return value.get<float>();
    }
    Key ReadKey() const {
        const auto& key = Field("key", "escape or space");
        if (key == "escape") return Key::Escape;
        if (key == "space") return Key::Space;
        throw Fail(Place("key"), fmt::format("unknown key {} (escape or space)", key.dump()));
    }
    void Allow(std::initializer_list<const char*> keys) const {
        for (const auto& [key, value] : _json.items()) {
            bool known = false;
            for (const char* allowed : keys) known = known || key == allowed;
            if (!known) throw Fail(_at, fmt::format("unknown field \"{}\" for this type", key));
        }
    }

    const nlohmann::json& _json;
    std::string _at;
    const std::string& _name;
    Vec2 _canvas;
};

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file, Vec2 canvas) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), canvas);
}

InputScript InputScript::Parse(std::string_view text, const std::string& name, Vec2 canvas) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw InputScriptError(fmt::format("{}: {}: not valid JSON", name, LineAndColumn(text, e.byte)));
    }
    if (!root.is_object() || !root.contains("events"))
        throw InputScriptError(fmt::format("{}: /: a script is an object with a list \"events\"", name));
    for (const auto& [key, value] : root.items())
        if (key != "events") throw InputScriptError(fmt::format("{}: /: unknown field \"{}\"", name, key));
    const auto& events = root["events"];
    if (!events.is_array()) throw InputScriptError(fmt::format("{}: /events: needs a list of events", name));

    InputScript script;
    double earliest = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        script._events.push_back(EventReader(events[i], fmt::format("/events/{}", i), name, canvas).Read(earliest));
        earliest = script._events.back().time;
    }
    return script;
}

}  // namespace Engine
