#pragma once
// The media layer's lines about faulty files: one line per file and kind of fault, so a file that
// is bad throughout says so once, not once a frame. They go to a sink the program installs (the
// shell sends them to the engine's error log), else to standard error. Any thread.

#include <string>

namespace media
{
enum class MediaFault
{
    kNotAMovie,
    kUnreadableTracks,
    kPastTheEnd,
    kDuration,
    kEditList,
    kBadFragment,
    kUndecodable,
    // The movie's sound is not heard (and why).
    kSoundSkipped,
};

typedef void (*MediaLogSink)(const char* line);
// Null restores standard error.
void SetMediaLogSink(MediaLogSink sink);
// "<file>: <text>", unless a line of this kind was told for the file before.
void LogMediaFault(const std::string& file, MediaFault kind, const std::string& text);
// Lines about the media layer itself, not a file (which decoder plays), told as they come: to a
// sink of their own (the shell sends them to the console), else to standard error. Null restores
// standard error.
void SetMediaNoteSink(MediaLogSink sink);
void LogMediaNote(const std::string& line);
// Forgets what was told (tests).
void ForgetMediaFaults();
}  // namespace media
