#pragma once
// Where the video and camera layers' lines go: a sink the program installs (the shell sends them
// to the engine's log), else standard output for plain lines and standard error for errors.

namespace video
{
enum VideoLogLevel
{
    kVideoLogPlain = 0,
    kVideoLogError = 1,
};

// (level, the line without a trailing newline)
typedef void (*VideoLogSink)(int level, const char* line);
// Null restores the standard streams.
void SetVideoLogSink(VideoLogSink sink);
void VideoLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
}  // namespace video
