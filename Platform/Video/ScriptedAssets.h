#pragma once
// The pictures of the video layer's script: what a URL's video shows when it is read a second time
// (the asset reader) or drawn (a full-screen movie). What plays at the URL (its duration, tracks,
// readiness and failures) is the media layer's timeline (Platform/Media/Timeline.h). A test
// registers the frames of a URL (BGRA pixels, top row first, each with its presentation time) and
// whether making a reader for it fails. Registering checks the frames in order and keeps them up
// to the first that is unsound (a byte count that is not its size, a side out of range, a time not
// after the one before), with one error line for the rest. Nothing decodes real video files.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Video/ImageBuffer.h"
#include "Platform/Video/MediaTime.h"

namespace video
{
struct MediaError
{
    std::string description;
};

struct ScriptedFrame
{
    MediaTime time;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

struct ScriptedAsset
{
    // Making an asset reader for it fails.
    bool readerFails = false;
    MediaError readerError;
    std::vector<ScriptedFrame> frames;
};

// Replaces what was registered for the URL; false (nothing registered) for an empty URL.
bool RegisterScriptedAsset(const std::string& url, ScriptedAsset asset);
// Null when nothing is registered for the URL.
std::shared_ptr<const ScriptedAsset> FindScriptedAsset(const std::string& url);
void RemoveAllScriptedAssets();

// The frame as an image buffer; null for an empty frame.
ImageBufferRef ImageOfFrame(const ScriptedFrame& frame);
}  // namespace video
