/*
 * Builds the command lines that play a demo level headless in the player program, and checks what
 * each run left in its folder. A run is known by its number, which names its frames, digests, home
 * and output, so a launch and the later reading must use the same folder and number. The frames a
 * test means to read go through OnlyFrames into the launch; after the run they are decoded and
 * compared by pixel, by ink box or with a golden frame. Failures are recorded as gtest checks and
 * the helpers still return a value, such as an image without pixels or -1, so callers go on.
 */
#include "Game/Tests/DemoFrames.h"

#include <sstream>

#include "TestSupport/Pixels/GoldenFrame.h"
#include "TestSupport/PlayerArguments.h"

namespace demoframes
{
Pixel OffTheImage(const testsupport::DecodedPNG& image, int x, int y)
{
    constexpr const char* kOffTheImage = "reads off the image";
    // The failures already recorded in the running test serve as the memory of an earlier report,
    // so no flag has to be reset between tests. It works only while the message below contains the
    // same constant. Outside a running test there is nothing to search and the failure is recorded
    // on each call.
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        for (int part = 0; part < test->result()->total_part_count(); ++part)
            if (std::strstr(test->result()->GetTestPartResult(part).message(), kOffTheImage) != nullptr)
                return {-1, -1, -1};
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << kOffTheImage << " of " << image.width << " by " << image.height
                  << " pixels" << (image.width == 0 ? ": its frame did not decode" : "");
    // Channels read from an image lie in 0 to 255, so -1 equals no real colour.
    return {-1, -1, -1};
}

bool ShowsDrawnGround(const testsupport::DecodedPNG& image, int x, int y)
{
    constexpr Pixel kDirt[] = {{139, 90, 51}, {122, 77, 42}, {160, 106, 62}, {184, 164, 140}, {94, 58, 31}};
    constexpr Pixel kGrassTop{127, 211, 90};
    // The match is exact, so a blended edge pixel is not dirt, and neither is the grass band
    // itself.
    if (std::find(std::begin(kDirt), std::end(kDirt), At(image, x, y)) == std::end(kDirt))
        return false;
    // Whatever lies between the dirt and the band is ignored: grass in any row from y - 1 up to
    // row 0 is enough.
    for (int row = y - 1; row >= 0; --row)
        if (At(image, x, row) == kGrassTop)
            return true;
    return false;
}

std::string GoldenFrame(const std::string& demoFile, const std::string& name)
{
    // The ".." steps are resolved in the text alone: "/a/Data/Demo/x.json" with "n.png" gives
    // "/a/Game/Tests/Data/Golden/n.png".
    return (std::filesystem::path(demoFile).parent_path() / "../../Game/Tests/Data/Golden" / name).lexically_normal().string();
}

int PixelsOffGolden(const testsupport::DecodedPNG& image, const testsupport::DecodedPNG& golden, int tolerance,
                    const std::function<bool(int, int)>& leftOut)
{
    return testsupport::PixelsOffGolden(image, golden, tolerance, leftOut);
}

int FileOffGolden(const std::string& frameFile, const std::string& goldenFile, int tolerance,
                  const std::function<bool(int, int)>& leftOut)
{
    return testsupport::FileOffGolden(frameFile, goldenFile, tolerance, leftOut);
}

int FirstFrameWhere(const testsupport::TempDirectory& folder, int run, const std::vector<int>& frames,
                    const std::function<bool(const testsupport::DecodedPNG&)>& shows)
{
    // Frames are decoded one at a time and none after the first match. One that does not read
    // records a failure and still reaches `shows`, as an image without pixels.
    for (const int frame : frames)
        if (shows(ReadFrame(folder, run, frame)))
            return frame;
    return -1;
}

int FirstOnGolden(const testsupport::TempDirectory& folder, int run, const std::vector<int>& frames, const std::string& goldenFile,
                  const std::function<bool(int, int)>& leftOut)
{
    testsupport::DecodedPNG golden;
    std::string error;
    // Decoded once, ahead of the loop, as every frame is held against the same picture.
    if (!testsupport::DecodePNGFile(goldenFile, golden, &error))
    {
        ADD_FAILURE() << "the golden frame does not read: " << error;
        return -1;
    }
    // Comparing with 0 also turns down the -1 of a frame whose size differs.
    return FirstFrameWhere(folder, run, frames, [&](const testsupport::DecodedPNG& image)
                           { return testsupport::PixelsOffGolden(image, golden, 2, leftOut) == 0; });
}

namespace
{
// x1 and y1 are exclusive, while the box returned includes its last row and column. The rectangle
// must lie on the image, or At records a failure.
InkBox BoxWhere(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& ink)
{
    InkBox box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (ink(At(image, x, y)))
            {
                if (box.top < 0)
                    box = {x, y, x, y};
                // Rows are visited downwards, so top stays as first set and bottom is simply the
                // current row. Ink at (5, 2) and then (3, 4) gives left 3, top 2, right 5, bottom
                // 4, a Height of 3.
                box.left = std::min(box.left, x), box.right = std::max(box.right, x), box.bottom = y;
            }
    return box;
}
}  // namespace

InkBox InkWithin(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, Pixel background)
{
    return BoxWhere(image, x0, y0, x1, y1, [&](Pixel seen) { return !(seen == background); });
}

InkBox InkOf(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, Pixel colour)
{
    return BoxWhere(image, x0, y0, x1, y1, [&](Pixel seen) { return seen == colour; });
}

std::string FrameFile(const testsupport::TempDirectory& folder, int run, int frame)
{
    // Room for any int: frame 740 becomes "/frame-000740.png", and longer numbers widen the name
    // beyond six digits.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    return folder.File("frames" + std::to_string(run)) + name;
}

testsupport::DecodedPNG ReadFrame(const testsupport::TempDirectory& folder, int run, int frame)
{
    testsupport::DecodedPNG image;
    std::string error;
    EXPECT_TRUE(testsupport::DecodePNGFile(FrameFile(folder, run, frame), image, &error)) << error;
    return image;
}

std::vector<std::string> OnlyFrames(std::vector<int> frames)
{
    // The grouping below needs ascending order; the list is taken by value, so the caller's stays
    // as it was.
    std::sort(frames.begin(), frames.end());
    std::string list;
    for (size_t i = 0; i < frames.size();)
    {
        size_t last = i;
        // "<=" lets duplicates join a range as well as neighbours: 7, 3, 4, 4, 9 becomes
        // "3-4,7,9".
        while (last + 1 < frames.size() && frames[last + 1] <= frames[last] + 1)
            ++last;
        list += (list.empty() ? "" : ",") + std::to_string(frames[i]);
        // A frame given twice with no neighbour has equal ends and is written as a single number.
        if (frames[last] != frames[i])
            list += "-" + std::to_string(frames[last]);
        i = last + 1;
    }
    return {"--png-frames", list};
}

std::vector<int> Every(int first, int end, int step)
{
    std::vector<int> frames;
    // `end` is left out: 345, 721, 10 stops at 715. The step must be positive for the loop to end.
    for (int frame = first; frame < end; frame += step)
        frames.push_back(frame);
    return frames;
}

std::vector<int> Window(int after, int last, int step)
{
    // Every stops short of `last`, so it is added exactly once: 100, 120, 5 gives 105, 110, 115,
    // 120.
    std::vector<int> frames = Every(after + step, last, step);
    frames.push_back(last);
    return frames;
}

std::vector<int> Together(std::initializer_list<std::vector<int>> lists)
{
    std::vector<int> all;
    // Order and duplicates are kept; OnlyFrames sorts and merges them, but FirstFrameWhere would
    // search in this order.
    for (const std::vector<int>& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

std::string DigestFile(const testsupport::TempDirectory& folder, int run)
{
    return folder.File("digests" + std::to_string(run));
}

std::vector<std::string> WritingDigests(const testsupport::TempDirectory& folder, int run)
{
    return {"--frame-digests", DigestFile(folder, run)};
}

std::vector<std::string> Digests(const testsupport::TempDirectory& folder, int run)
{
    std::vector<std::string> digests;
    std::string error;
    EXPECT_TRUE(testsupport::ReadFrameDigests(DigestFile(folder, run), digests, &error)) << error;
    return digests;
}

void ExpectSameFrames(const testsupport::TempDirectory& folder, int frames)
{
    testsupport::ExpectSameFrames(DigestFile(folder, 0), DigestFile(folder, 1), frames);
}

void ExpectSameFrames(const testsupport::TempDirectory& folder, int first, int last)
{
    testsupport::ExpectSameFrames(DigestFile(folder, 0), DigestFile(folder, 1), first, last);
}

std::vector<std::string> HeadlessRun(const std::string& player, const testsupport::TempDirectory& folder,
                                     const std::string& bundle, int run, int frames)
{
    return {player, "--headless", "--frames", std::to_string(frames), "--png", folder.File("frames" + std::to_string(run)),
            "--bundle", bundle, "-fixedDeltaTime", "0.02"};
}

testsupport::ProgramLaunch HeadlessLaunch(const testsupport::TempDirectory& folder, const std::string& bundle, int run,
                                          int frames, const std::vector<int>& read,
                                          const std::vector<std::vector<std::string>>& input)
{
    std::vector<std::string> arguments = HeadlessRun(PLAYER_PROGRAM, folder, bundle, run, frames);
    const std::vector<std::string> written = OnlyFrames(read);
    arguments.insert(arguments.end(), written.begin(), written.end());
    for (const std::vector<std::string>& switches : input)
        arguments.insert(arguments.end(), switches.begin(), switches.end());
    // Separate homes keep runs played side by side from sharing what the player stores there.
    const std::string home = folder.File("home" + std::to_string(run));
    const std::string output = folder.File("output" + std::to_string(run));
    // The launch names this folder, so it is made before the program starts.
    std::filesystem::create_directories(output);
    return {arguments, output, {"XDG_DATA_HOME=" + home, "HOME=" + home}};
}

testsupport::DecodedPNG DecodedFrame(const testsupport::TempDirectory& folder, int run, int frame)
{
    testsupport::DecodedPNG image;
    EXPECT_TRUE(testsupport::DecodePNGFile(FrameFile(folder, run, frame), image)) << "run " << run << ", frame " << frame;
    return image;
}

std::vector<std::string> HeadlessDigestRun(const std::string& player, const testsupport::TempDirectory& folder,
                                           const std::string& bundle, int run, int frames)
{
    return {player, "--headless", "--frames", std::to_string(frames), "--frame-digests", DigestFile(folder, run),
            "--bundle", bundle, "-fixedDeltaTime", "0.02"};
}
std::vector<std::string> InputOf(const std::vector<std::string>& arguments)
{
    std::vector<std::string> input;
    // Each of the two switches is dropped with its value: "a", "--frames", "720", "b" leaves "a",
    // "b". One standing last, without a value, is kept, as are all other switches.
    for (size_t i = 0; i < arguments.size(); ++i)
        if ((arguments[i] == "-fixedDeltaTime" || arguments[i] == "--frames") && i + 1 < arguments.size())
            ++i;
        else
            input.push_back(arguments[i]);
    return input;
}

std::vector<std::string> SceneInput(const std::string& scene)
{
    // The scene's description is looked up beside the level's own, by name with ".json" added.
    const std::string description = (std::filesystem::path(LEVEL_DESCRIPTION).parent_path() / (scene + ".json")).string();
    std::vector<std::string> input = testsupport::ReadSceneInput(description);
    EXPECT_FALSE(input.empty()) << "the scripted input of " << description << " does not read";
    return input;
}

void ExpectCleanOutput(const std::string& output, const std::vector<std::string>& allowed)
{
    std::vector<std::string> trouble = testsupport::TroubleLines(output);
    // The game logs a missing text without the word "warning", the engine a missing component
    // without the word "error".
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(kRawTextNotice) != std::string::npos || line.find(kMissingComponentNotice) != std::string::npos)
            trouble.push_back(line);
    // An allowed line must equal the whole printed line; a part of it does not excuse it.
    std::erase_if(trouble, [&allowed](const std::string& line) { return std::find(allowed.begin(), allowed.end(), line) != allowed.end(); });
    EXPECT_TRUE(trouble.empty()) << trouble.size() << " lines of trouble, the first: " << (trouble.empty() ? "" : trouble.front());
}
}  // namespace demoframes
