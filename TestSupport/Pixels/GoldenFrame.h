#pragma once
// Whole frames against golden frames (PNG files of the tests' data): the pixels that differ by more
// than a tolerance in a channel (a rasteriser may round a drawn edge one step apart), outside the areas
// left out. Built optimised with the colour scans: the tests compare many whole frames.

#include <functional>
#include <string>

#include "TestSupport/PNG/DecodedPNG.h"

namespace testsupport {

// Pixels of the image off the golden frame; -1 when the sizes differ.
int PixelsOffGolden(const DecodedPNG& image, const DecodedPNG& golden, int tolerance,
                    const std::function<bool(int, int)>& leftOut = nullptr);

// The frame in `frameFile` against the golden frame `goldenFile`, as PixelsOffGolden; -1 when either
// does not read. With DEMO_WRITE_GOLDENS set in the environment, a golden frame that does not exist
// yet is first copied from the frame (for new art: the next run without it checks against it).
int FileOffGolden(const std::string& frameFile, const std::string& goldenFile, int tolerance,
                  const std::function<bool(int, int)>& leftOut = nullptr);

}
