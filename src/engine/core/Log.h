// The plain-text log: one line per message to stderr and, once a file is set, to the log file
// beside the profile. Error lines carry an "ERROR: " prefix; every other line has no level.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

/// Concatenates anything that streams into one string: Str("map ", id, " missing").
template <typename... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

namespace log {

void Info(std::string_view message);
void Error(std::string_view message);

/// Appends every following line to this file too (created if needed). Empty path closes it.
void SetFile(const std::string& path);
/// Silences stderr (tests that provoke errors on purpose); the file and the sink still get lines.
void SetQuiet(bool quiet);

/// A test hook that sees every line: (isError, text without prefix). Pass {} to remove it.
using Sink = std::function<void(bool isError, std::string_view text)>;
void SetSink(Sink sink);

}  // namespace log
}  // namespace eng
