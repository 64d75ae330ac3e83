/*
 * Builds the text shown with a replay from the metadata stored in its recording. Give hands the
 * recorder a fixed text for the case without a recording and the Caption function, which reads
 * level, time and stars, turns each into words and joins them with a translated format.
 */
#include "Game/Services/RecordingReplayWords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Utility/LocalizationManager.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Returns the first value under the key, or an empty string, so a missing key and an empty value
// look alike to Caption.
std::string ValueOf(const videorecorder::RecordingMetadata& metadata, const char* key)
{
    for (const auto& [name, value] : metadata)
        if (name == key)
            return value;
    return std::string();
}

// A level of an episode is recorded as the episode's name, '_' and its number: shown as the grid
// names it. Any other name is shown as it is.
std::string LevelWords(const std::string& recorded)
{
    // Splitting at the last '_' allows others in the episode's name: "Old_Mill_12" gives "12",
    // while "Old_Mill" and "Mill_12345" are shown unchanged.
    const size_t separator = recorded.rfind('_');
    const std::string number = separator == std::string::npos ? std::string() : recorded.substr(separator + 1);
    const bool numbered = !number.empty() && number.size() <= 4 &&
                          std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!numbered)
        return recorded;
    return LocalizationManager::FormatText(String::FromUtf8(RecordingReplayWords::kLevelKey), String::FromUtf8(number))->ToUtf8();
}
}  // namespace

std::string RecordingReplayWords::Caption(const videorecorder::RecordingMetadata& metadata)
{
    const std::string level = ValueOf(metadata, "level");
    const std::string time = ValueOf(metadata, "time");
    const std::string stars = ValueOf(metadata, "stars");
    // -1 marks a recording without stars, which leaves the star words empty; 0 stars is still a
    // result and gets words.
    const int starCount = stars.empty() ? -1 : std::atoi(stars.c_str());
    // The game writes its clock's text; a recording made before gives plain seconds.
    char* end = nullptr;
    const float seconds = std::strtof(time.c_str(), &end);
    // The text is plain seconds only if the parse used all of it: "83.5" is formatted as a clock,
    // while "1:23" stops at the colon and is kept. The empty test is needed because an empty text
    // would also end at its own end.
    const bool plainSeconds = !time.empty() && end == time.c_str() + time.size();
    Ref<String> timeWords = plainSeconds ? LevelTimerDisplay::FormatClock(seconds) : String::FromUtf8(time);
    Ref<String> starWords = starCount < 0 ? String::Empty()
                                          : LocalizationManager::FormatText(LocalizationManager::CountedKey(kStarsKey, starCount),
                                                                            starCount, kMostStars);
    return LocalizationManager::FormatText(String::FromUtf8(kCaptionKey), String::FromUtf8(LevelWords(level)), timeWords, starWords)->ToUtf8();
}

void RecordingReplayWords::Give()
{
    videorecorder::ReplayWords words;
    // This text is translated now and keeps the present language until Give runs again; the
    // caption is translated at each call.
    words.noRecording = LocalizationManager::Translate(String::FromUtf8(kNoRecordingKey))->ToUtf8();
    words.caption = &RecordingReplayWords::Caption;
    videorecorder::GetVideoRecorder().SetReplayWords(std::move(words));
}
}  // namespace Game
