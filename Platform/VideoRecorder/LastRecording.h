#pragma once
// The one last recording kept in the save's folder: its video and, beside it, its metadata (the
// level, its time, its stars) in a small file of their own, written after the video is in place.
// Tidy, at start, removes the half-written videos a killed recorder left (temporaries no process
// holds) and writes the metadata again from the video itself when a kill came between the two
// files.

#include <string>
#include <utility>
#include <vector>

namespace videorecorder
{
using RecordingMetadata = std::vector<std::pair<std::string, std::string>>;

// What the recording's title and comment tags say, which common players show: its level, then its
// time and stars ("12.40 s - 3 stars", or with a game's clock text "00:12:40 - 3 stars"); empty for
// what the metadata lacks.
std::string TitleOf(const RecordingMetadata& metadata);
std::string CommentOf(const RecordingMetadata& metadata);

class LastRecording
{
public:
    static constexpr const char* kVideoName = "gameplay-recording.mp4";
    static constexpr const char* kNotesName = "gameplay-recording.json";

    explicit LastRecording(std::string folder) : m_Folder(std::move(folder)) {}

    const std::string& Folder() const { return m_Folder; }
    std::string VideoPath() const { return m_Folder + "/" + kVideoName; }
    std::string NotesPath() const { return m_Folder + "/" + kNotesName; }
    bool Exists() const;

    // The files removed are told in the log.
    void Tidy() const;
    // Empty when there is no recording or no readable metadata beside it.
    RecordingMetadata ReadMetadata() const;
    // Beside the video now in place; false with the reason.
    bool WriteMetadata(const RecordingMetadata& metadata, std::string& error) const;

private:
    // The metadata file matches the video when it names the video's size.
    bool NotesMatchVideo() const;

    std::string m_Folder;
};
}  // namespace videorecorder
