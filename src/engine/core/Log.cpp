/*
 * Passes each message through Write to stderr, the log file and the sink, as the shared LogState
 * has them set.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng::log {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
    Sink sink;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    // Built on first use, so logging also works from static initializers elsewhere.
    static LogState state;
    return state;
}

void Write(bool isError, std::string_view message) {
    LogState& s = State();
    const char* prefix = isError ? "ERROR: " : "";
    if (!s.quiet) {
        std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix, int(message.size()), message.data());
        // Flushing each line keeps it in the file if the program crashes next.
        std::fflush(s.file);
    }
    if (s.sink) s.sink(isError, message);
}

}  // namespace

void Info(std::string_view message) {
    Write(false, message);
}
void Error(std::string_view message) {
    Write(true, message);
}

void SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // file is null here, so the error reaches only stderr and the sink.
    if (!path.empty() && !s.file) Write(true, "cannot open log file " + path);
}

void SetQuiet(bool quiet) {
    State().quiet = quiet;
}
void SetSink(Sink sink) {
    State().sink = std::move(sink);
}

}  // namespace eng::log
