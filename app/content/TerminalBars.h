#pragma once
#include <cstdio>
#include <string>

namespace App::Content {

// Progress bars at the bottom of a terminal, redrawn in place, with finished lines
// scrolling above them. Shared by the commands that show progress.
class TerminalBars {
public:
    explicit TerminalBars(std::FILE* out) : _out(out) {}

    // "[####------]": `width` cells between the brackets, filled by `fraction` (0 to 1).
    static std::string Bar(double fraction, int width);
    // "1:05" for 65 seconds.
    static std::string Duration(double seconds);
    // The terminal's columns (80 when it does not say).
    int Width() const;

    // Replaces the bars drawn last with `text`, one bar a line.
    void Draw(const std::string& text);
    // Writes one line above the bars, which come back at the next Draw.
    void Say(const std::string& line);
    // Removes the bars.
    void Erase();

private:
    std::FILE* _out;
    int _drawnLines = 0;
};

}  // namespace App::Content
