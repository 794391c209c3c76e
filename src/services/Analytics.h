// Analytics: events written as JSON lines to "analytics.jsonl" in the cache folder, one object
// per event with its name, wall-clock time and parameters. The file is rolled over at 1 MB.
#pragma once

#include <map>
#include <string>

namespace analytics {

/// Folder of the events file ("" turns logging events off).
void SetFolder(const std::string& folder);
const std::string& Folder();
/// Appends one event; a failed write is logged, never shown.
void LogEvent(const std::string& name, const std::map<std::string, std::string>& params = {});

}  // namespace analytics
