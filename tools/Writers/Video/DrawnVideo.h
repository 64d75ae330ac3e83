#pragma once
// An MP4 file of frames a drawer paints one by one (BGRA, rows top first, the settings' size), each
// added to the writer as it is drawn: the numbered scene and the clips of the demo's art.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/Writers/Video/Mp4Writer.h"

namespace videofiles
{
// Paints frame `frame` into bgra, which holds the frame's bytes already.
using FrameDrawer = std::function<void(int frame, std::vector<uint8_t>& bgra)>;

bool WriteDrawnVideo(const Mp4Settings& settings, int frameCount, const FrameDrawer& draw, std::vector<uint8_t>& file,
                     std::string& error);
// Written whole or not at all (Platform/Files).
bool WriteDrawnVideo(const Mp4Settings& settings, int frameCount, const FrameDrawer& draw, const std::string& path,
                     std::string& error);
}  // namespace videofiles
