#pragma once
// For the tests that play a demo level in the player program and read its frames back: a frame's
// file in a run's folder and the colour of one of its pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

namespace demoframes
{
struct Pixel
{
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

inline Pixel At(const testsupport::DecodedPNG& image, int x, int y)
{
    // One pointer for the three channels: the unoptimised test build makes each element access of
    // the vector a call, and the tests read every pixel of many frames.
    const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

// The PNG file the player wrote for that frame of run `run` ("frames<run>" in the folder).
inline std::string FrameFile(const testsupport::TempDirectory& folder, int run, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    return folder.File("frames" + std::to_string(run)) + name;
}

// The player's arguments for a headless run of `frames` frames in fixed steps of 0.02 s that writes
// every frame into "frames<run>" of the folder.
inline std::vector<std::string> HeadlessRun(const std::string& player, const testsupport::TempDirectory& folder,
                                            const std::string& bundle, int run, int frames)
{
    return {player, "--headless", "--frames", std::to_string(frames), "--png", folder.File("frames" + std::to_string(run)),
            "--bundle", bundle, "-fixedDeltaTime", "0.02"};
}
}  // namespace demoframes
