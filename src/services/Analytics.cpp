/*
 * Appends each event as one JSON object per line to analytics.jsonl in the chosen folder, and does
 * nothing until SetFolder has given one.
 */
#include "services/Analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace analytics {
namespace {
std::string& FolderRef() {
    static std::string folder;
    return folder;
}
constexpr std::uintmax_t kRollBytes = 1 << 20;
}  // namespace

// The file name is appended directly, so the folder must end with a separator: "data" would give
// "dataanalytics.jsonl".
void SetFolder(const std::string& folder) {
    FolderRef() = folder;
}

const std::string& Folder() {
    return FolderRef();
}

void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (FolderRef().empty()) return;
    std::string path = FolderRef() + "analytics.jsonl";
    std::error_code ec;
    // For a missing file file_size returns the largest value and sets ec, so the ec test prevents
    // a pointless rename. Past 1,048,576 bytes the log becomes ".1", replacing the previous one.
    if (std::filesystem::file_size(path, ec) > kRollBytes && !ec)
        std::filesystem::rename(path, path + ".1", ec);
    nlohmann::json line = {{"event", name},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()},
                           {"params", params}};
    std::ofstream out(path, std::ios::app);
    // Invalid UTF-8 is replaced, where the default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) eng::log::Error(eng::Str("analytics: cannot write ", path));
}

}  // namespace analytics
