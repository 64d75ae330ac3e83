#pragma once
// For the tests that play a demo level in the player program and read its frames back: a frame's
// file in a run's folder, the colour of one of its pixels, the drawn ground, and the golden frames
// of the drawn screens (PNG files under Game/Tests/Data/Golden) to compare whole frames with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport/FrameDigests.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

namespace demoframes
{
struct Pixel
{
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// What At reads off the image (a frame whose file did not decode has no pixels at all): a failed
// check, once a test so that a loop over a missing frame does not repeat it, and a colour no
// drawing has.
inline Pixel OffTheImage(const testsupport::DecodedPNG& image, int x, int y)
{
    constexpr const char* kOffTheImage = "reads off the image";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        for (int part = 0; part < test->result()->total_part_count(); ++part)
            if (std::strstr(test->result()->GetTestPartResult(part).message(), kOffTheImage) != nullptr)
                return {-1, -1, -1};
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << kOffTheImage << " of " << image.width << " by " << image.height
                  << " pixels" << (image.width == 0 ? ": its frame did not decode" : "");
    return {-1, -1, -1};
}

inline Pixel At(const testsupport::DecodedPNG& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) [[unlikely]]
        return OffTheImage(image, x, y);
    // One pointer for the three channels: the unoptimised test build makes each element access of
    // the vector a call, and the tests read every pixel of many frames.
    const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

// The drawn ground at (x, y): one of the dirt drawing's flat colours there (it is drawn untinted)
// under the grass strip's flat top band somewhere in the column above.
inline bool ShowsDrawnGround(const testsupport::DecodedPNG& image, int x, int y)
{
    constexpr Pixel kDirt[] = {{139, 90, 51}, {122, 77, 42}, {160, 106, 62}, {184, 164, 140}, {94, 58, 31}};
    constexpr Pixel kGrassTop{127, 211, 90};
    if (std::find(std::begin(kDirt), std::end(kDirt), At(image, x, y)) == std::end(kDirt))
        return false;
    for (int row = y - 1; row >= 0; --row)
        if (At(image, x, row) == kGrassTop)
            return true;
    return false;
}

// A golden frame of the tests' data, found from the demo's folder beside it.
inline std::string GoldenFrame(const std::string& demoFile, const std::string& name)
{
    return (std::filesystem::path(demoFile).parent_path() / "../../Game/Tests/Data/Golden" / name).lexically_normal().string();
}

// Pixels of the image that differ from the golden frame by more than `tolerance` in a channel (the
// rasteriser may round a drawn edge one step apart), outside the areas left out; -1 when the sizes
// differ.
inline int PixelsOffGolden(const testsupport::DecodedPNG& image, const testsupport::DecodedPNG& golden, int tolerance,
                           const std::function<bool(int, int)>& leftOut = nullptr)
{
    if (image.width != golden.width || image.height != golden.height)
        return -1;
    int off = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            if (leftOut && leftOut(x, y))
                continue;
            const Pixel a = At(image, x, y), b = At(golden, x, y);
            off += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance;
        }
    return off;
}

// The frame in `frameFile` against the golden frame `goldenFile`, as PixelsOffGolden; -1 when either
// does not read. With DEMO_WRITE_GOLDENS set in the environment, a golden frame that does not exist
// yet is first copied from the frame (for new art: the next run without it checks against it).
inline int FileOffGolden(const std::string& frameFile, const std::string& goldenFile, int tolerance,
                         const std::function<bool(int, int)>& leftOut = nullptr)
{
    if (std::getenv("DEMO_WRITE_GOLDENS") != nullptr && !std::filesystem::exists(goldenFile))
        std::filesystem::copy_file(frameFile, goldenFile);
    testsupport::DecodedPNG image, golden;
    if (!testsupport::DecodePNGFile(frameFile, image) || !testsupport::DecodePNGFile(goldenFile, golden))
        return -1;
    return PixelsOffGolden(image, golden, tolerance, leftOut);
}

// The rows and columns within the rectangle (x0, y0)-(x1, y1) holding a pixel unlike the background,
// as the ink's box; all -1 when there is none.
struct InkBox
{
    int left = -1, top = -1, right = -1, bottom = -1;
    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};
inline InkBox InkWithin(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, Pixel background)
{
    InkBox box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(At(image, x, y) == background))
            {
                if (box.top < 0)
                    box = {x, y, x, y};
                box.left = std::min(box.left, x), box.right = std::max(box.right, x), box.bottom = y;
            }
    return box;
}

// The PNG file the player wrote for that frame of run `run` ("frames<run>" in the folder).
inline std::string FrameFile(const testsupport::TempDirectory& folder, int run, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    return folder.File("frames" + std::to_string(run)) + name;
}

// The switch that has --png write only these frames, in any order: a run's checks read few of them,
// and writing a frame costs about as much as playing it.
inline std::vector<std::string> OnlyFrames(std::vector<int> frames)
{
    std::sort(frames.begin(), frames.end());
    std::string list;
    for (size_t i = 0; i < frames.size();)
    {
        size_t last = i;
        while (last + 1 < frames.size() && frames[last + 1] <= frames[last] + 1)
            ++last;
        list += (list.empty() ? "" : ",") + std::to_string(frames[i]);
        if (frames[last] != frames[i])
            list += "-" + std::to_string(frames[last]);
        i = last + 1;
    }
    return {"--png-frames", list};
}

// Frames first, first + step, ... before end, for OnlyFrames.
inline std::vector<int> Every(int first, int end, int step)
{
    std::vector<int> frames;
    for (int frame = first; frame < end; frame += step)
        frames.push_back(frame);
    return frames;
}

// The file of run `run`'s frame digests ("digests<run>" in the folder).
inline std::string DigestFile(const testsupport::TempDirectory& folder, int run)
{
    return folder.File("digests" + std::to_string(run));
}

// The switch that has the player write every frame's digest into run `run`'s digest file: runs are
// compared frame for frame by their digests, as writing every frame as a PNG costs about as much as
// playing it.
inline std::vector<std::string> WritingDigests(const testsupport::TempDirectory& folder, int run)
{
    return {"--frame-digests", DigestFile(folder, run)};
}

// Run `run`'s frame digests, frame 1 first; a failure names a file that does not read whole.
inline std::vector<std::string> Digests(const testsupport::TempDirectory& folder, int run)
{
    std::vector<std::string> digests;
    std::string error;
    EXPECT_TRUE(testsupport::ReadFrameDigests(DigestFile(folder, run), digests, &error)) << error;
    return digests;
}

// Runs 0 and 1 of the folder showed the same first `frames` frames, by their digests; the first
// frame that differs or is missing ends the check.
inline void ExpectSameFrames(const testsupport::TempDirectory& folder, int frames)
{
    testsupport::ExpectSameFrames(DigestFile(folder, 0), DigestFile(folder, 1), frames);
}

// The player's arguments for a headless run of `frames` frames in fixed steps of 0.02 s that writes
// every frame into "frames<run>" of the folder.
inline std::vector<std::string> HeadlessRun(const std::string& player, const testsupport::TempDirectory& folder,
                                            const std::string& bundle, int run, int frames)
{
    return {player, "--headless", "--frames", std::to_string(frames), "--png", folder.File("frames" + std::to_string(run)),
            "--bundle", bundle, "-fixedDeltaTime", "0.02"};
}

// HeadlessRun's run that writes no PNG but every frame's digest: the run compared frame for frame
// with another whose frames are read.
inline std::vector<std::string> HeadlessDigestRun(const std::string& player, const testsupport::TempDirectory& folder,
                                                  const std::string& bundle, int run, int frames)
{
    return {player, "--headless", "--frames", std::to_string(frames), "--frame-digests", DigestFile(folder, run),
            "--bundle", bundle, "-fixedDeltaTime", "0.02"};
}
}  // namespace demoframes
