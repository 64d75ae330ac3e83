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
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport/FrameDigests.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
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
Pixel OffTheImage(const testsupport::DecodedPNG& image, int x, int y);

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
bool ShowsDrawnGround(const testsupport::DecodedPNG& image, int x, int y);

// A golden frame of the tests' data, found from the demo's folder beside it.
std::string GoldenFrame(const std::string& demoFile, const std::string& name);

// Pixels of the image that differ from the golden frame by more than `tolerance` in a channel (the
// rasteriser may round a drawn edge one step apart), outside the areas left out; -1 when the sizes
// differ.
int PixelsOffGolden(const testsupport::DecodedPNG& image, const testsupport::DecodedPNG& golden, int tolerance,
                    const std::function<bool(int, int)>& leftOut = nullptr);

// The frame in `frameFile` against the golden frame `goldenFile`, as PixelsOffGolden; -1 when either
// does not read. With DEMO_WRITE_GOLDENS set in the environment, a golden frame that does not exist
// yet is first copied from the frame (for new art: the next run without it checks against it).
int FileOffGolden(const std::string& frameFile, const std::string& goldenFile, int tolerance,
                  const std::function<bool(int, int)>& leftOut = nullptr);

// Content that comes over the loopback (a cloud service's answer), and a view that opens or closes,
// take real time while the player plays fixed steps as fast as it can: they land on later frames on
// an idle machine than on a loaded one, or the other way. A test writes the frames of a window after
// the request and looks for the first that shows it.

// The first of the frames (in order, all written by run `run`) for which `shows` holds; -1 when none.
int FirstFrameWhere(const testsupport::TempDirectory& folder, int run, const std::vector<int>& frames,
                    const std::function<bool(const testsupport::DecodedPNG&)>& shows);

// The first of the frames on the golden frame, as PixelsOffGolden with a tolerance of 2 outside the
// areas left out (where a level's clouds drift or its discs turn, content is compared where it
// stands); -1 when none is, or when the golden frame does not read.
int FirstOnGolden(const testsupport::TempDirectory& folder, int run, const std::vector<int>& frames, const std::string& goldenFile,
                  const std::function<bool(int, int)>& leftOut = nullptr);

// The rows and columns within the rectangle (x0, y0)-(x1, y1) holding a pixel unlike the background,
// as the ink's box; all -1 when there is none.
struct InkBox
{
    int left = -1, top = -1, right = -1, bottom = -1;
    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};
InkBox InkWithin(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, Pixel background);
// The box of the pixels of exactly that colour within the rectangle (words of one colour over others).
InkBox InkOf(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, Pixel colour);

// The PNG file the player wrote for that frame of run `run` ("frames<run>" in the folder).
std::string FrameFile(const testsupport::TempDirectory& folder, int run, int frame);

// That frame of run `run` decoded; a failed check (and no pixels) when it does not read.
testsupport::DecodedPNG ReadFrame(const testsupport::TempDirectory& folder, int run, int frame);

// The switch that has --png write only these frames, in any order: a run's checks read few of them,
// and writing a frame costs about as much as playing it.
std::vector<std::string> OnlyFrames(std::vector<int> frames);

// Frames first, first + step, ... before end, for OnlyFrames.
std::vector<int> Every(int first, int end, int step);
// A window of frames after a tap: after + step, after + 2 step, ... before last, then last, the
// screen settled before the next tap.
std::vector<int> Window(int after, int last, int step = 5);
// The lists of frames one after another, for OnlyFrames.
std::vector<int> Together(std::initializer_list<std::vector<int>> lists);

// The file of run `run`'s frame digests ("digests<run>" in the folder).
std::string DigestFile(const testsupport::TempDirectory& folder, int run);

// The switch that has the player write every frame's digest into run `run`'s digest file: runs are
// compared frame for frame by their digests, as writing every frame as a PNG costs about as much as
// playing it.
std::vector<std::string> WritingDigests(const testsupport::TempDirectory& folder, int run);

// Run `run`'s frame digests, frame 1 first; a failure names a file that does not read whole.
std::vector<std::string> Digests(const testsupport::TempDirectory& folder, int run);

// Runs 0 and 1 of the folder showed the same first `frames` frames, by their digests; the first
// frame that differs or is missing ends the check.
void ExpectSameFrames(const testsupport::TempDirectory& folder, int frames);
// The same for frames first to last alone: a replay leaves out the frames whose content came over the
// network, which lands on other frames in each run.
void ExpectSameFrames(const testsupport::TempDirectory& folder, int first, int last);

// A player's switches without its frame count and fixed step: the input alone.
std::vector<std::string> InputOf(const std::vector<std::string>& arguments);

// A demo scene's scripted input, the switches of Data/Demo/<scene>.args (what scripts/run.sh plays
// without a display); a failed check when the file does not read.
std::vector<std::string> SceneInput(const std::string& scene);

// The device's notice on uploading an image decoded as ARGB32, which it converts: the one warning a
// run that draws the promotion's PNG images (or a terrain's alpha map) prints by design.
inline constexpr const char* kConvertedImageNotice = "WARNING: no native support for texture format 5, converting to 4!";

// The start of the line the game's texts write when a lookup finds no text and shows its key instead.
inline constexpr const char* kRawTextNotice = "No text for the key";

// The end of the error the engine logs, every step, for a component that needs another the object
// lacks (a constant force without a body).
inline constexpr const char* kMissingComponentNotice = "component, but non is present.";

// No line of a player's output tells of a script exception, an error or a warning (a text shown as
// its raw key and a component missing the one it needs among them), but the lines allowed.
void ExpectCleanOutput(const std::string& output, const std::vector<std::string>& allowed = {});

// The player's arguments for a headless run of `frames` frames in fixed steps of 0.02 s that writes
// every frame into "frames<run>" of the folder.
std::vector<std::string> HeadlessRun(const std::string& player, const testsupport::TempDirectory& folder,
                                     const std::string& bundle, int run, int frames);

// HeadlessRun's run of the bundle's folder, writing only the frames `read`, with the input's switches
// in order and a home of its own, as one program of a testsupport::RunProgramsTogether.
testsupport::ProgramLaunch HeadlessLaunch(const testsupport::TempDirectory& folder, const std::string& bundle, int run,
                                          int frames, const std::vector<int>& read,
                                          const std::vector<std::vector<std::string>>& input);

// Frame `frame` of run `run` of the folder, decoded; a failed check when it does not decode.
testsupport::DecodedPNG DecodedFrame(const testsupport::TempDirectory& folder, int run, int frame);

// HeadlessRun's run that writes no PNG but every frame's digest: the run compared frame for frame
// with another whose frames are read.
std::vector<std::string> HeadlessDigestRun(const std::string& player, const testsupport::TempDirectory& folder,
                                           const std::string& bundle, int run, int frames);
}  // namespace demoframes
