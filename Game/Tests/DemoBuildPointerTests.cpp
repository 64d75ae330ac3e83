// Building with a mouse and with a finger, played by the player program headless in fixed-delta mode
// on the demo's contraption level: a finger's part floats above it (three cells over the finger from
// the tray, 48 pixels from the grid) so that the finger does not hide it, while the mouse's part sits
// at the pointer and lands in the cell under it. The same cell is reached by a finger let go three
// cells below it and by the mouse let go on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demobuildpointertests
{
using demoframes::At;
using demoframes::Pixel;

// Window points are pixels. Grid cell (x, y) is the square of 64 pixels around (480 + 64 x, 320 - 64 y);
// the tray's frames are at (240, 568). Past the intro at frame 110, a frame is dragged from the tray
// into cell (1, 1) at frame 220; from frame 250 the placed frame is picked up and moved towards
// (700, 200), the pointer at (653, 217) in frame 258 (a step's input shows a frame later).
constexpr int kBeforeDrop = 219, kDropped = 235, kHeld = 258, kFrames = 260;
constexpr int kCellX = 544, kCellY = 256, kHeldX = 653, kHeldY = 217;
// A finger's part picked up from the grid floats 0.75 units of the interface (48 pixels) above it.
constexpr int kGridOffset = 48;

class DemoBuildPointerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const testsupport::ProgramRun compiled = demobundles::Compiled("contraption-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // Run `run`: the two drags, each by a finger, or by the mouse's left button with "mouse".
    void Play(int run, const std::string& trayDropY, const char* pointer)
    {
        std::vector<std::string> arguments =
            demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("contraption-level"), run, kFrames);
        const std::vector<std::string> written = demoframes::OnlyFrames({kBeforeDrop, kDropped, kHeld});
        arguments.insert(arguments.end(), written.begin(), written.end());
        std::vector<std::string> input = {"--tap", "110", "480", "100",
                                          "--drag", "220", "240", "568", std::to_string(kCellX), trayDropY, "10",
                                          "--drag", "250", std::to_string(kCellX), std::to_string(kCellY), "700", "200", "10"};
        if (*pointer != '\0')
        {
            input.insert(input.begin() + 11, pointer);
            input.emplace_back(pointer);
        }
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const testsupport::ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    testsupport::DecodedPNG Image(int run, int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image, &error)) << error;
        return image;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoBuildPointerTest, TheMousesPartSitsAtThePointerAndLandsUnderItWhileAFingersFloatsAboveIt)
{
    // Run 0: a finger, let go three cells below the cell; run 1: the mouse, let go on the cell.
    ASSERT_NO_FATAL_FAILURE(Play(0, std::to_string(kCellY + 192), ""));
    ASSERT_NO_FATAL_FAILURE(Play(1, std::to_string(kCellY), "mouse"));

    const testsupport::DecodedPNG before = Image(0, kBeforeDrop), touchDropped = Image(0, kDropped);
    EXPECT_NE(At(touchDropped, kCellX, kCellY), At(before, kCellX, kCellY)) << "the finger's frame is in the cell";
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 1, kDropped), demoframes::FrameFile(m_Folder, 0, kDropped), 0), 0)
        << "the mouse's frame is in the same cell";

    // Picked up from the grid and held: the finger's frame 48 pixels above the finger, the mouse's at
    // the pointer, with the sky above it.
    const testsupport::DecodedPNG touchHeld = Image(0, kHeld), mouseHeld = Image(1, kHeld);
    const Pixel heldFrame = At(touchHeld, kHeldX, kHeldY - kGridOffset);
    EXPECT_NE(heldFrame, At(touchHeld, kHeldX, kHeldY)) << "the finger's frame above the finger";
    EXPECT_EQ(At(mouseHeld, kHeldX, kHeldY), heldFrame) << "the mouse's frame at the pointer";
    EXPECT_EQ(At(mouseHeld, kHeldX, kHeldY - kGridOffset), At(Image(1, kBeforeDrop), kHeldX, kHeldY - kGridOffset)) << "and the sky above it";
}
}  // namespace demobuildpointertests
