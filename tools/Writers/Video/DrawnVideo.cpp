/*
 * Runs the loop shared by both overloads: start the writer, have the drawer paint a frame, encode
 * it, then finish into memory or into a file. The first failure ends the run with its message in
 * error, and no output step follows.
 */
#include "tools/Writers/Video/DrawnVideo.h"

namespace videofiles
{
namespace
{
bool WriteFrames(const Mp4Settings& settings, int frameCount, const FrameDrawer& draw, Mp4Writer& writer,
                 std::string& error)
{
    if (frameCount < 1)
    {
        error = "a video needs at least one frame";
        return false;
    }
    if (!writer.Start(settings, error))
        return false;
    // One buffer serves all frames and is not cleared between them, so a drawer finds the previous
    // frame's pixels in it.
    std::vector<uint8_t> bgra(size_t(settings.video.width) * size_t(settings.video.height) * 4);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        draw(frame, bgra);
        if (!writer.AddFrame(bgra.data(), bgra.size(), error))
            return false;
    }
    return true;
}
}  // namespace

bool WriteDrawnVideo(const Mp4Settings& settings, int frameCount, const FrameDrawer& draw, std::vector<uint8_t>& file,
                     std::string& error)
{
    Mp4Writer writer;
    return WriteFrames(settings, frameCount, draw, writer, error) && writer.Finish(file, error);
}

bool WriteDrawnVideo(const Mp4Settings& settings, int frameCount, const FrameDrawer& draw, const std::string& path,
                     std::string& error)
{
    Mp4Writer writer;
    return WriteFrames(settings, frameCount, draw, writer, error) && writer.FinishToFile(path, error);
}
}  // namespace videofiles
