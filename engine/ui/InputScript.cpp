/*
 * Turns JSON text into a checked list of timed input events, or fails at the first value that
 * breaks a rule. Load and Parse differ only in where the text comes from; both hand the parsed
 * file to Read, which checks the outer shape and then runs one EventReader per list entry. The
 * time of each accepted event becomes the lower limit for the next, so the finished list is in
 * time order and can be played from front to back.
 */
#include "engine/ui/InputScript.h"

#include "engine/core/DataFile.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>

namespace Engine {
namespace {

using Key = InputScriptEvent::Key;
// Key::None has no name here, so a script cannot ask for it. A new key also needs its name in
// KeyList, which the error messages show, and a case in the player's KeyCode, or it is sent as
// SDLK_UNKNOWN.
constexpr std::pair<const char*, Key> KeyNames[] = {
    {"escape", Key::Escape},      {"space", Key::Space}, {"enter", Key::Enter}, {"tab", Key::Tab},
    {"shift_tab", Key::ShiftTab}, {"up", Key::Up},       {"down", Key::Down},   {"left", Key::Left},
    {"right", Key::Right},        {"f11", Key::F11},
};
constexpr const char* KeyList = "escape, space, enter, tab, shift_tab, up, down, left, right or f11";

using Type = InputScriptEvent::Type;
using Key = InputScriptEvent::Key;

struct TypeName {
    const char* name;
    Type type;
};
constexpr TypeName Types[] = {
    {"pointer_down", Type::PointerDown},
    {"pointer_move", Type::PointerMove},
    {"pointer_up", Type::PointerUp},
    {"key_down", Type::KeyDown},
    {"key_up", Type::KeyUp},
    {"network_down", Type::NetworkDown},
    {"network_up", Type::NetworkUp},
};
constexpr const char* TypeNames =
    "pointer_down, pointer_move, pointer_up, key_down, key_up, network_down or network_up";

bool IsPointer(Type type) { return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp; }
bool IsKey(Type type) { return type == Type::KeyDown || type == Type::KeyUp; }

// Checks one event of the list.
class EventReader {
public:
    EventReader(const DataValue& event, Vec2 canvas) : _event(event), _canvas(canvas) {}

    // The type is read before the fields are checked, because it decides which fields are allowed:
    // "x" is needed on a pointer_down and refused on a key_down.
    InputScriptEvent Read(double earliest) {
        if (!_event.IsObject()) _event.Fail("an event is an object with \"t\" and \"type\"");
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
    double Time(double earliest) const {
        const DataValue t = _event.Field("t", "seconds of game time since start");
        const auto& json = t.Json();
        if (!json.is_number() || !std::isfinite(json.get<double>()) || json.get<double>() < 0)
            t.Fail(fmt::format("needs seconds of game time from 0, not {}", t.Dump()));
        const double time = json.get<double>();
        // Equal times pass, so a press and a release may both stand at 1.0 and keep their order in
        // the list; 0.9 after 1.0 fails.
        if (time < earliest)
            t.Fail(
                fmt::format("{} comes before the event ahead of it ({}); events go in time order", t.Dump(), earliest));
        return time;
    }
    Type ReadType() const {
        const DataValue type = _event.Field("type", TypeNames);
        // get_ref throws the JSON library's own error on a value that is not a string, so such a
        // value skips the search and gets the message below.
        if (type.Json().is_string())
            for (const auto& known : Types)
                if (type.Json().get_ref<const std::string&>() == known.name) return known.type;
        type.Fail(fmt::format("unknown type {} ({})", type.Dump(), TypeNames));
    }
    float Coordinate(const char* key, float size) const {
        const DataValue value = _event.Field(key, "canvas pixels from the top left");
        const auto& json = value.Json();
        // Both ends count as on the canvas: with a width of 1080, 0 and 1080 pass and 1080.5
        // fails. The comparison is made in double, before the value is narrowed to float.
        if (!json.is_number() || !(json.get<double>() >= 0 && json.get<double>() <= size))
            value.Fail(fmt::format("needs canvas pixels from 0 to {}, not {}", size, value.Dump()));
        return json.get<float>();
    }
    Key ReadKey() const {
        const DataValue key = _event.Field("key", KeyList);
        // A JSON value that is not a string equals none of the names, so it ends in the same
        // failure as an unknown name.
        for (const auto& [name, value] : KeyNames)
            if (key.Json() == name) return value;
        key.Fail(fmt::format("unknown key {} ({})", key.Dump(), KeyList));
    }
    // Refusing unknown fields makes a misspelt one an error instead of letting it go unnoticed.
    void Allow(std::initializer_list<const char*> keys) const {
        for (const auto& [key, value] : _event.Json().items()) {
            bool known = false;
            for (const char* allowed : keys) known = known || key == allowed;
            if (!known) _event.Fail(fmt::format("unknown field \"{}\" for this type", key));
        }
    }

    // Held by reference, so a reader must not outlive the value it was given; Read uses each one
    // up within a single expression.
    const DataValue& _event;
    Vec2 _canvas;
};

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file, Vec2 canvas) {
    return Read(DataFile::Load(file), canvas);
}

InputScript InputScript::Parse(std::string_view text, const std::string& name, Vec2 canvas) {
    return Read(DataFile::Parse(text, name), canvas);
}

InputScript InputScript::Read(const DataFile& file, Vec2 canvas) {
    const DataValue root = file.Root();
    if (!root.IsObject() || !root.Has("events")) root.Fail("a script is an object with a list \"events\"");
    root.AllowOnly({"events"});
    const DataValue events = root.Field("events");
    if (!events.Json().is_array()) events.Fail("needs a list of events");

    InputScript script;
    double earliest = 0;
    for (std::size_t i = 0; i < events.Size(); ++i) {
        script._events.push_back(EventReader(events[i], canvas).Read(earliest));
        earliest = script._events.back().time;
    }
    return script;
}

}  // namespace Engine
