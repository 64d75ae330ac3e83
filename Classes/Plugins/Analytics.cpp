/*
 * Keeps analytics events in a local log, one JSON object per line. The session start and the two
 * event calls each build an entry and hand it to AppendEntry, which adds the time and opens,
 * appends to and closes the file. Parameters arrive as one text and are split into a map first.
 */
#include "Classes/Plugins/Analytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "Classes/Plugins/PluginSupport.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Runtime/Core/Log.h"

namespace
{
// Gives one piece more than there are separators, empty ones included: "a##" gives "a" and "". The
// separator must not be empty, or the search would never move on.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size())
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

void AppendEntry(nlohmann::json entry)
{
    entry["time"] = static_cast<int64_t>(std::time(nullptr));
    // An indent of -1 keeps the entry on one line, and the replace handler substitutes invalid
    // UTF-8 where dump would otherwise throw.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = GetAnalyticsLogPath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "a");
    // One write per line, so that a line is never split by another writer.
    bool written = file != nullptr && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Buffered data may reach the file only at the close, so a failure there also counts as not
    // written.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        ErrorString(("Analytics event log could not be written: " + path).c_str());
}
}  // namespace

std::string GetAnalyticsLogPath() { return uikit::GetUserDirectory(uikit::kCachesDirectory) + "/AnalyticsEvents.log"; }

std::map<std::string, std::string> SplitAnalyticsParameters(const std::string& text)
{
    std::map<std::string, std::string> parameters;
    const std::vector<std::string> pieces = SplitAt(text, "##");
    if (pieces.size() == 1)
        return parameters;
    // The piece after the last "##" is not read, so a pair counts only when "##" follows it:
    // "level::3##mode::hard##" gives both pairs.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
    {
        const std::vector<std::string> pair = SplitAt(pieces[i], "::");
        if (pair.size() < 2)
            continue;
        // A repeated name keeps its last value.
        parameters[pair[0]] = pair[1];
    }
    return parameters;
}

void AnalyticsStartSession(const char*)
{
    nlohmann::json entry;
    entry["session"] = "start";
    entry["reportOnClose"] = true;
    AppendEntry(std::move(entry));
}

void AnalyticsLogEvent(const char* eventName)
{
    nlohmann::json entry;
    entry["event"] = pluginsupport::Text(eventName);
    AppendEntry(std::move(entry));
}

void AnalyticsLogEventWithParameters(const char* eventName, const char* parameters)
{
    const std::map<std::string, std::string> split = SplitAnalyticsParameters(pluginsupport::Text(parameters));
    nlohmann::json entry;
    entry["event"] = pluginsupport::Text(eventName);
    // Without any pairs the entry has no "parameters" key at all.
    if (!split.empty())
        entry["parameters"] = split;
    AppendEntry(std::move(entry));
}

void AnalyticsEndSession() {}
