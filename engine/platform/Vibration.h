#pragma once

namespace Engine {

class Runtime;

// The device's one default vibration. Desktop machines have no vibration motor, so each
// vibration is one information line on the log.
class Vibration {
public:
    // The runtime's vibration, made and attached on first use.
    static Vibration& Of(Runtime& runtime);

    void Vibrate();
    // Vibrations asked for so far.
    long long Count() const { return _count; }

private:
    long long _count = 0;
};

}  // namespace Engine
