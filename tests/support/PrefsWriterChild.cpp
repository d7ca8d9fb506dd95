// Saves bursts of preferences as fast as it can until it is killed. Every frame sets
// the keys "A", "B", "C" and "F" to the same new number n, so any complete file holds
// four equal values. After every 8th frame it waits for the disk and prints the n
// that is now on disk, one line each, for the parent to know what was confirmed.
#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer_child FILE\n");
        return 64;
    }
    Engine::Log::SetConsoleEnabled(false);
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    Engine::Preferences prefs(loop, argv[1]);
    int n = prefs.GetInt("A", 0);
    for (long long frame = 1;; ++frame) {
        ++n;
        prefs.SetInt("A", n);
        prefs.SetInt("B", n);
        prefs.SetInt("C", n);
        prefs.SetFloat("F", static_cast<float>(n));
        loop.RunFrame(1.0f / 60.0f);
        if (frame % 8 == 0) {
            prefs.WaitForWrites();
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    }
}
