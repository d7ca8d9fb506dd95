#include "engine/video/LibraryLog.h"

#include "engine/core/FfmpegCompat.h"
#include "engine/core/Log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>
#include <utility>

namespace Engine::Media::LibraryLog {

void Add(Line line);

namespace {

// Lines waiting for the main thread; a flood of decoding warnings is cut at this many.
constexpr size_t MaxQueued = 50;

struct Queue {
    std::mutex mutex;
    std::deque<Line> lines;
    size_t dropped = 0;
};

Queue& Pending() {
    static Queue queue;
    return queue;
}

// What the network parts say at any level tells why an open failed; other details
// (every atom of a file's header) are left out.
bool WorthCollecting(int level, std::string_view source) {
    return level <= AV_LOG_WARNING || source == "http" || source == "https" || source == "tcp" || source == "tls";
}

const char* SourceOf(void* context) {
    if (!context) return "";
    const AVClass* type = *static_cast<const AVClass* const*>(context);
    if (!type) return "";
    const char* name = type->item_name ? type->item_name(context) : type->class_name;
    return name ? name : "";
}

thread_local Collector* t_collector = nullptr;
// The library writes some lines in pieces; they are joined until the newline.
thread_local std::string t_partial;

void Callback(void* context, int level, const char* format, va_list args) {
    // Filtered before anything is formatted: most calls end here.
    if (level > AV_LOG_WARNING && !t_collector) return;
    const char* source = SourceOf(context);
    if (t_collector && !WorthCollecting(level, source)) return;
    char text[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    t_partial += text;
    if (length >= static_cast<int>(sizeof text)) t_partial += '\n';  // cut short: ends the line
    if (t_partial.empty() || t_partial.back() != '\n') return;
    t_partial.pop_back();
    Line line;
    line.source = source;
    line.level = level;
    line.text = std::move(t_partial);
    t_partial.clear();
    Add(std::move(line));
}

}  // namespace

void Add(Line line) {
    if (t_collector) {
        t_collector->_lines.push_back(std::move(line));
        return;
    }
    Queue& queue = Pending();
    std::lock_guard lock(queue.mutex);
    if (queue.lines.size() < MaxQueued) queue.lines.push_back(std::move(line));
    else ++queue.dropped;
}

void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_TRACE);  // the callback filters; collectors want the details
        av_log_set_callback(&Callback);
    });
}

void Drain() {
    std::deque<Line> lines;
    size_t dropped = 0;
    {
        Queue& queue = Pending();
        std::lock_guard lock(queue.mutex);
        if (queue.lines.empty() && queue.dropped == 0) return;
        lines.swap(queue.lines);
        dropped = std::exchange(queue.dropped, 0);
    }
    for (const Line& line : lines) Log::Warning("ffmpeg {}: {}", line.source, line.text);
    if (dropped > 0) Log::Warning("ffmpeg: {} more messages left out", dropped);
}

Collector::Collector() : _outer(t_collector) { t_collector = this; }

Collector::~Collector() { t_collector = _outer; }

std::string Collector::LastProblem() const {
    for (auto it = _lines.rbegin(); it != _lines.rend(); ++it)
        if (it->level <= AV_LOG_WARNING) return it->text;
    return {};
}

}  // namespace Engine::Media::LibraryLog
