#pragma once
// The script of the video layer: what plays at a URL. A test registers an asset for a URL (a file
// or a network one, the text as given): whether it is playable, a failure of one of its keys or of
// its player item, its video track's natural size (or none), its audio tracks, its duration and
// its frames (BGRA pixels, top row first, each with its presentation time). Registering checks
// the frames in order and keeps them up to the first that is unsound (a byte count that is not its
// size, a side out of range, a time not after the one before), with one error line for the rest.
// Nothing decodes real video files. Main thread.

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
    // Empty when the error gives none.
    std::string failureReason;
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
    bool playable = true;
    // A key ("tracks" or "playable") whose loading fails, and its error.
    std::string failingKey;
    MediaError keyError;
    // The player item fails instead of becoming ready.
    bool itemFails = false;
    MediaError itemError;
    // Making an asset reader for it fails.
    bool readerFails = false;
    MediaError readerError;
    // Seconds of the run loop's clock until its item is ready (or failed).
    double itemReadyDelay = 0.0;
    bool hasVideoTrack = true;
    int naturalWidth = 0;
    int naturalHeight = 0;
    int audioTrackCount = 0;
    MediaTime duration;
    std::vector<ScriptedFrame> frames;
};

// Replaces what was registered for the URL; false (nothing registered) for an empty URL.
bool RegisterScriptedAsset(const std::string& url, ScriptedAsset asset);
// Null when nothing is registered for the URL.
std::shared_ptr<const ScriptedAsset> FindScriptedAsset(const std::string& url);
void RemoveAllScriptedAssets();
// Seconds the current item of a player that already has one takes to change (0: at once).
void SetScriptedCurrentItemDelay(double seconds);
double GetScriptedCurrentItemDelay();

// The frame as an image buffer; null for an empty frame.
ImageBufferRef ImageOfFrame(const ScriptedFrame& frame);
}  // namespace video
