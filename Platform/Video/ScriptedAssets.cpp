/*
 * Keeps a process-wide table from URL to an immutable script of frames. Registration trims the
 * frames to their valid leading run before storing them, so lookups return frames with checked
 * sizes and strictly rising times.
 */
#include "Platform/Video/ScriptedAssets.h"

#include <map>

#include "Platform/Video/VideoLog.h"

namespace video
{
namespace
{
struct ScriptState
{
    std::map<std::string, std::shared_ptr<const ScriptedAsset>> assets;
};

ScriptState& State()
{
    static ScriptState s_State;
    return s_State;
}

// Why the frame cannot be taken after the one before it; empty when it can.
std::string FrameProblem(const ScriptedFrame& frame, const ScriptedFrame* previous)
{
    // Checked first, so that a negative side never reaches the unsigned multiplication below.
    if (frame.width < 1 || frame.height < 1 || frame.width > ImageBuffer::kMaxSide || frame.height > ImageBuffer::kMaxSide)
        return "its size " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
               " is outside 1 to " + std::to_string(ImageBuffer::kMaxSide) + " a side";
    const size_t expected = size_t(frame.width) * size_t(frame.height) * 4;
    if (frame.bgra.size() != expected)
        return "it has " + std::to_string(frame.bgra.size()) + " bytes for " + std::to_string(expected);
    if (!frame.time.IsValid())
        return "its time is not valid";
    if (previous != nullptr && frame.time <= previous->time)
        return "its time is not after the frame before it";
    return std::string();
}
}  // namespace

bool RegisterScriptedAsset(const std::string& url, ScriptedAsset asset)
{
    if (url.empty())
        return false;
    for (size_t i = 0; i < asset.frames.size(); ++i)
    {
        const std::string problem = FrameProblem(asset.frames[i], i > 0 ? &asset.frames[i - 1] : nullptr);
        if (problem.empty())
            continue;
        // Logged before the resize, while the full count is still known. If frame 2 of 5 is bad,
        // the line reports 5 - 2 - 1 = 2 after it, and frames 0 and 1 stay.
        VideoLog(kVideoLogError, "Video frame %zu of %s and the %zu after it are left out: %s", i, url.c_str(),
                 asset.frames.size() - i - 1, problem.c_str());
        asset.frames.resize(i);
        break;
    }
    // The asset is registered even if no frame survived. Replacing an entry drops only the table's
    // reference, so a caller that already found the old script keeps it intact.
    State().assets[url] = std::make_shared<const ScriptedAsset>(std::move(asset));
    return true;
}

std::shared_ptr<const ScriptedAsset> FindScriptedAsset(const std::string& url)
{
    const auto found = State().assets.find(url);
    return found != State().assets.end() ? found->second : nullptr;
}

void RemoveAllScriptedAssets()
{
    State().assets.clear();
}

ImageBufferRef ImageOfFrame(const ScriptedFrame& frame)
{
    // FromPixels copies the pixels, so the image does not depend on the frame's lifetime.
    return ImageBuffer::FromPixels(frame.width, frame.height, frame.bgra.data(), frame.bgra.size());
}
}  // namespace video
