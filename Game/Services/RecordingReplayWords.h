#pragma once
// RecordingReplayWords: the gameplay recorder's replay in the game's words and language: that there
// is no recording yet, and the line under a replay that tells what it shows, the level as the
// level grid names it, the time as the results' clock shows it (as the recording's metadata holds
// it) and the stars out of three. Given to the recorder before each replay, so that a change of
// language holds.
#include <string>

#include "Platform/VideoRecorder/VideoRecorder.h"

namespace Game
{
struct RecordingReplayWords
{
    static constexpr const char* kNoRecordingKey = "replay.none";
    static constexpr const char* kCaptionKey = "replay.caption";
    static constexpr const char* kLevelKey = "level.name";
    static constexpr const char* kStarsKey = "stars.progress";
    static constexpr int kMostStars = 3;

    static void Give();
    static std::string Caption(const videorecorder::RecordingMetadata& metadata);
};
}  // namespace Game
