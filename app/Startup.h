#pragma once
#include "app/Options.h"
#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <memory>

namespace App {

// The one way a program, a test fixture or a benchmark starts the engine and the game.
//
// A new program (or fixture) fills Options (headless or windowed, resources, prefs, fast,
// ...), makes a Startup, adds its own hooks to Runtime().Loop(), calls LoadFirstScene() and
// then runs or steps the loop; letting the Startup go ends the engine. Options that need a
// new facility are applied here, so that every program gets them the same way.
//
// Process-wide state (Scripts::ResetProcessState) is put back as a fresh process has it
// when a Startup begins and again before its engine ends, so that the game's services and
// state machine never outlive the facilities they use.
class Startup {
public:
    enum class Facilities {
        // The game: sound, the game's components and project settings, the player's
        // preferences (options.prefs, else the user's file), the window or the off-screen
        // canvas of the options and the UI on it.
        Game,
        // A tool without display or sound (the content tool): the engine with its frame
        // loop, video and network code only; the player's preferences are never read,
        // locked or written, and no sound device or game component is started.
        ContentTool,
    };

    // Fails with the engine's error when a facility cannot start.
    explicit Startup(const Options& options, Facilities facilities = Facilities::Game);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    Engine::Runtime& Runtime() { return *_runtime; }
    // Loads the scene the game begins in; its starter runs the game's state machine.
    void LoadFirstScene();

    // The resources of `options`, else those installed beside the program (or in its build
    // folder); fails with std::runtime_error when there are none.
    static std::filesystem::path ResourcesFolder(const Options& options);

private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace App
