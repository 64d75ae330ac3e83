/*
 * Turns the description's "streamingAssets" object into output files: a member's key becomes a
 * path below the streaming-assets folder and its value becomes the file's bytes.
 * BuildStreamingAssets takes the members in order and stops at the first bad path or value, so
 * outputs may already hold the files before it. Protected text goes through a writer kept in a
 * global, which has to be installed before the build runs.
 */
#include "tools/SceneCompiler/StreamingAssets.h"

#include <filesystem>

#include "Runtime/Core/StringUtility.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace streamingassets_detail
{
ProtectedTextWriter g_ProtectedTextWriter = nullptr;

// The path below the streaming-assets folder, or empty when it would leave that folder or names
// no file: only plain steps, none empty, "." or "..".
std::string StreamingAssetPath(const std::string& given)
{
    const std::filesystem::path path(given);
    // Walking a path merges repeated slashes, so "a//b" would look like the plain steps "a" and
    // "b" below; it has to be caught in the text.
    if (given.empty() || path.is_absolute() || given.back() == '/' || given.find("//") != std::string::npos)
        return std::string();
    for (const std::filesystem::path& step : path)
        if (step.empty() || step == "." || step == "..")
            return std::string();
    return (std::filesystem::path(kStreamingAssetsFolder) / path).generic_string();
}

// Fills bytes from either form of value. On false, message holds the bare reason; the caller adds
// the path and the line.
bool FileBytes(const SceneValue& value, std::vector<uint8_t>& bytes, std::string& message)
{
    const SceneValue* text = value.Find("protectedText");
    if (text == nullptr)
        return GetSceneBytes(value, bytes, message);
    // "protectedText" has to stand alone, so that a second member beside it is reported rather
    // than ignored.
    if (value.members.size() != 1 || text->kind != SceneValue::kString)
    {
        message = "expected {\"protectedText\": text}";
        return false;
    }
    if (g_ProtectedTextWriter == nullptr)
    {
        message = "this program has no writer of protected content files";
        return false;
    }
    bytes = g_ProtectedTextWriter(text->text);
    return true;
}
}  // namespace streamingassets_detail

using namespace streamingassets_detail;

void SetProtectedTextWriter(ProtectedTextWriter writer) { g_ProtectedTextWriter = writer; }

bool BuildStreamingAssets(const SceneValue& root, SceneDiagnostics& diagnostics, std::vector<SceneOutputFile>& outputs)
{
    const SceneValue* files = root.Find("streamingAssets");
    if (files == nullptr)
        return true;
    if (files->kind != SceneValue::kObject)
        return diagnostics.Fail(files->line, "\"streamingAssets\" must be an object of files by path");
    for (const SceneMember& member : files->members)
    {
        SceneOutputFile file;
        file.name = StreamingAssetPath(member.key);
        if (file.name.empty())
            return diagnostics.Fail(member.value.line, FormatString("streaming asset \"%s\": expected a path inside "
                                                                    "the folder (steps without \"..\")",
                                                                    member.key.c_str()));
        std::string message;
        if (!FileBytes(member.value, file.bytes, message))
            return diagnostics.Fail(member.value.line, FormatString("streaming asset \"%s\": %s", member.key.c_str(),
                                                                    message.c_str()));
        outputs.push_back(std::move(file));
    }
    return true;
}
