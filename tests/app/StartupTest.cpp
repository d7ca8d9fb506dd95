#include "app/Startup.h"

#include "engine/audio/Mixer.h"
#include "engine/platform/EventPump.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Started {
    bool sound, preferences, display, events;
};

Started WhatStarted(App::Startup& startup) {
    Engine::Runtime& runtime = startup.Runtime();
    return {runtime.Find<Engine::Mixer>() != nullptr, runtime.Find<Engine::Preferences>() != nullptr,
            Engine::Renderer::Find(runtime) != nullptr, runtime.Find<Engine::EventPump>() != nullptr};
}

// The content tool has no display and no sound: its start-up opens no sound device, no
// preferences and no canvas, while the game's start-up has all of them.
TEST(Startup, TheContentToolStartsNeitherSoundNorTheGamesFacilities) {
    TestSupport::TempFolder folder;
    App::Options options;
    options.headless = true;
    options.prefs = folder / "prefs.json";
    {
        App::Startup tool(options, App::Startup::Facilities::ContentTool);
        const Started started = WhatStarted(tool);
        EXPECT_FALSE(started.sound);
        EXPECT_FALSE(started.preferences);
        EXPECT_FALSE(started.display);
        EXPECT_FALSE(started.events);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.lock"));
    App::Startup game(options);
    const Started started = WhatStarted(game);
    EXPECT_TRUE(started.sound);
    EXPECT_TRUE(started.preferences);
    EXPECT_TRUE(started.display);
    EXPECT_TRUE(started.events);
}

}  // namespace
