#pragma once
#include "engine/core/DataFile.h"
#include "engine/core/Rect.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A script of timed input, as a player would give it:
//   {"events": [{"t": 1.0, "type": "pointer_down", "x": 540, "y": 960},
//               {"t": 41.0, "type": "key_down", "key": "escape"}]}
// t is seconds of unscaled game time since start, in order; x and y are canvas pixels
// with the origin at the top left. Keys: "escape" (the back key), "space", "enter", "tab",
// "shift_tab", "up", "down", "left", "right" (the focus keys), "f11" (full screen).
// "network_down" and "network_up" (no other fields) take the device's network away and
// give it back, as a phone losing and finding its connection.
struct InputScriptEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        NetworkDown,
        NetworkUp
    };
    enum class Key {
        None,
        Escape,
        Space,
        Enter,
        Tab,
        ShiftTab,
        Up,
        Down,
        Left,
        Right,
        F11
    };

    double time = 0;  // seconds of unscaled game time since start
    Type type = Type::PointerDown;
    Vec2 position;        // pointer events: canvas pixels, top-left origin
    Key key = Key::None;  // key events
};

class InputScript {
public:
    // Reads and checks a script whose points must lie on a canvas of `canvas` size.
    // Fails with a DataError naming the file and the place in it ("s.json: /events/2/x: ..."
    // or "s.json: line 3, column 7: ..."); a FIFO, a device or a folder is refused unread.
    static InputScript Load(const std::filesystem::path& file, Vec2 canvas);
    // The same for a script's text; `name` stands for the file in messages.
    static InputScript Parse(std::string_view text, const std::string& name, Vec2 canvas);

    const std::vector<InputScriptEvent>& Events() const { return _events; }

private:
    static InputScript Read(const DataFile& file, Vec2 canvas);

    std::vector<InputScriptEvent> _events;
};

}  // namespace Engine
