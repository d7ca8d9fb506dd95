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
    enum class Display {
        FromOptions,  // a window, or the off-screen canvas with --headless, and the UI on it
        None,         // no renderer and no UI: game logic only
    };

    enum class Store {
        Preferences,  // the player's preferences (options.prefs, else the user's file)
        None,         // a tool that must not read, lock or write the player's preferences
    };

    // Fails with the engine's error when a facility cannot start.
    explicit Startup(const Options& options, Display display = Display::FromOptions, Store store = Store::Preferences);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    Engine::Runtime& Runtime() { return *_runtime; }
    // Loads the scene the game begins in; its starter runs the game's state machine.
    void LoadFirstScene();

    // The resources of `options`, else those of the installed or built program.
    static std::filesystem::path ResourcesFolder(const Options& options);

private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace App
