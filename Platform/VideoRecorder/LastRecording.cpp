/*
 * Keeps a small JSON file beside the recorded video, holding the metadata and the video's size in
 * bytes. That size ties the two together: WriteMetadata takes it from the video in place, and
 * Tidy, when it finds it different, writes the metadata again from what the video itself holds.
 * TitleOf and CommentOf turn metadata into text.
 */
#include "Platform/VideoRecorder/LastRecording.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/ReadWholeFile.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/VideoRecorder/RecorderLog.h"

namespace videorecorder
{
namespace
{
// Far more than three short texts take.
constexpr size_t kMaxNotesBytes = 1 << 20;

uint64_t SizeOf(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : uint64_t(size);
}

bool ReadNotes(const std::string& path, nlohmann::json& notes)
{
    std::string text;
    if (files::ReadWholeFile(path, kMaxNotesBytes, text) != files::WholeRead::Read)
        return false;
    // Parsing without exceptions gives a discarded value for bad text, which is not an object. The
    // types are checked here so that callers can read the two fields directly.
    notes = nlohmann::json::parse(text, nullptr, false);
    return notes.is_object() && notes.contains("videoBytes") && notes["videoBytes"].is_number_unsigned() &&
           notes.contains("metadata") && notes["metadata"].is_array();
}

std::string ValueOf(const RecordingMetadata& metadata, const std::string& key)
{
    for (const auto& [k, v] : metadata)
        if (k == key)
            return v;
    return {};
}

// A time in plain seconds is told with its unit; any other text (a game's own clock) as it is.
std::string TimeText(const std::string& time)
{
    // strtod must take the whole text for it to be seconds: 12.40 gives "12.40 s", while 00:12:40
    // stops at the first colon and stays as it is. Empty text would pass the end test, hence the
    // check for it.
    char* end = nullptr;
    std::strtod(time.c_str(), &end);
    const bool seconds = !time.empty() && end == time.c_str() + time.size();
    return seconds ? time + " s" : time;
}
}  // namespace

std::string TitleOf(const RecordingMetadata& metadata) { return ValueOf(metadata, "level"); }

std::string CommentOf(const RecordingMetadata& metadata)
{
    const std::string time = ValueOf(metadata, "time");
    const std::string stars = ValueOf(metadata, "stars");
    std::string comment = TimeText(time);
    if (!stars.empty())
        comment += (comment.empty() ? "" : " - ") + stars + (stars == "1" ? " star" : " stars");
    return comment;
}

bool LastRecording::Exists() const
{
    std::error_code error;
    return std::filesystem::is_regular_file(VideoPath(), error);
}

bool LastRecording::NotesMatchVideo() const
{
    nlohmann::json notes;
    return ReadNotes(NotesPath(), notes) && notes["videoBytes"].get<uint64_t>() == SizeOf(VideoPath());
}

void LastRecording::Tidy() const
{
    const size_t removed = files::RemoveStaleTemporaries(VideoPath()) + files::RemoveStaleTemporaries(NotesPath());
    if (removed > 0)
        LogRecorderLine("removed " + std::to_string(removed) + " half-written recording file" + (removed == 1 ? "" : "s") +
                        " left in " + m_Folder);
    std::error_code ignored;
    if (!Exists())
    {
        // Metadata without a video describes nothing, so it goes too.
        std::filesystem::remove(NotesPath(), ignored);
        return;
    }
    if (NotesMatchVideo())
        return;
    // Once written, the new size matches and the next Tidy stops above. An unreadable video leaves
    // the metadata file as it was.
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(VideoPath());
    std::string error;
    if (movie == nullptr || !WriteMetadata(movie->metadata, error))
        LogRecorderFault("the last recording's metadata cannot be written beside it: " +
                        (movie == nullptr ? std::string("the video cannot be read") : error));
}

RecordingMetadata LastRecording::ReadMetadata() const
{
    nlohmann::json notes;
    RecordingMetadata metadata;
    if (!Exists() || !ReadNotes(NotesPath(), notes))
        return metadata;
    // An entry that is not a pair of texts is passed over and the rest kept.
    for (const nlohmann::json& entry : notes["metadata"])
        if (entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string())
            metadata.emplace_back(entry[0].get<std::string>(), entry[1].get<std::string>());
    return metadata;
}

bool LastRecording::WriteMetadata(const RecordingMetadata& metadata, std::string& error) const
{
    nlohmann::json notes = nlohmann::json::object();
    notes["video"] = kVideoName;
    // Read at this moment, so the video must be in place first; with the size of an earlier one
    // the next Tidy would write the file again.
    notes["videoBytes"] = SizeOf(VideoPath());
    notes["metadata"] = nlohmann::json::array();
    // Each goes in as a two-element array, such as ["level", "3"], which keeps the order and any
    // repeated key.
    for (const auto& [key, value] : metadata)
        notes["metadata"].push_back({key, value});
    // Texts the game wrote are not all UTF-8: they are kept with their bad bytes replaced.
    const std::string text = notes.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    files::FileError failure;
    if (files::ReplaceFile(NotesPath(), text, failure))
        return true;
    error = failure.Describe(NotesPath());
    return false;
}
}  // namespace videorecorder
