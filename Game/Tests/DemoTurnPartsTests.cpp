// Tapping a placed part turns it, played by the player program with scripted input, headless in
// fixed-delta mode. On the contraption level the rocket behind the engine turns a quarter clockwise
// (it points down); in the run its control shows the turned rocket, and pressing it fires the rocket.
// On the parts level one tap turns each of the other kinds that point somewhere: the propellers, the
// pusher, the spring pusher, the pulse thrusters and the decoupler, each placed in a cell of its own.
// Each part is found by a flat colour its drawing has off its centre, on the side it points to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoturnpartstests
{
using testsupport::ProgramRun;

// Cell (x, y) of both build views is centred on (480 + 64 x, 320 - 64 y); a part from the tray floats
// 192 pixels above the finger, so a drop into a cell lets go 192 pixels below it.
struct Cell
{
    int x, y;
    int ScreenX() const { return 480 + 64 * x; }
    int ScreenY() const { return 320 - 64 * y; }
};

std::vector<std::string> DragIntoCell(int frame, int trayX, int trayY, Cell cell)
{
    return {"--drag", std::to_string(frame), std::to_string(trayX), std::to_string(trayY), std::to_string(cell.ScreenX()),
            std::to_string(cell.ScreenY() + 192), "10"};
}

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }

// Where a colour lies around a point: its pixels within `reach` pixels, and the direction from the
// point to their centre (screen axes, y down), by its larger component.
enum class Side
{
    None,
    Left,
    Right,
    Up,
    Down
};

const char* Name(Side side)
{
    switch (side)
    {
    case Side::Left: return "left";
    case Side::Right: return "right";
    case Side::Up: return "up";
    case Side::Down: return "down";
    default: return "nowhere";
    }
}

Side SideOf(const testsupport::DecodedPNG& image, testsupport::Colour colour, int x, int y, int reach, int* count = nullptr)
{
    double sumX = 0, sumY = 0;
    int found = 0;
    for (int row = y - reach; row < y + reach; ++row)
        for (int column = x - reach; column < x + reach; ++column)
            if (demoframes::At(image, column, row) == demoframes::Pixel{colour.r, colour.g, colour.b})
            {
                sumX += column + 0.5 - x, sumY += row + 0.5 - y;
                ++found;
            }
    if (count)
        *count = found;
    if (found == 0)
        return Side::None;
    const double dx = sumX / found, dy = sumY / found;
    if (std::abs(dx) > std::abs(dy))
        return dx < 0 ? Side::Left : Side::Right;
    return dy < 0 ? Side::Up : Side::Down;
}

// A quarter turn clockwise, as one tap turns a part.
Side Clockwise(Side side)
{
    switch (side)
    {
    case Side::Up: return Side::Right;
    case Side::Right: return Side::Down;
    case Side::Down: return Side::Left;
    case Side::Left: return Side::Up;
    default: return Side::None;
    }
}

// The rocket's red nozzle at its back; the flame's outer tongue; the HUD button face's blue and the
// flame of the rocket drawn on it.
constexpr testsupport::Colour kNozzle{176, 34, 24};
constexpr testsupport::Colour kFlame{255, 77, 0};
constexpr testsupport::Colour kButtonFace{47, 120, 200};
constexpr testsupport::Colour kIconFlame{255, 176, 0};

// The contraption level: the main path's machine (a frame, the engine and two wheels around the
// core) and the rocket behind the engine, from the tray's items at y = 568, 120 pixels apart from
// x = 240. The rocket is tapped after frame 300; Play after 320 (the run starts in frame 322); in the
// run the controls fill the left side's places in order (the wheels', the engine's, then the
// rocket's at (64, 346)), and the rocket's control is pressed after frame 360.
constexpr Cell kRocket{-2, 1};
constexpr int kRocketTap = 300, kRocketControlTap = 360, kRocketFrames = 400;

// The parts level: the tray's two rows of items 60 pixels apart from x = 30, at y = 546 and 606.
struct TurnedPart
{
    const char* name;
    int trayX, trayY;
    Cell cell;
    // A flat colour of its drawing that lies off its centre, and the side it lies on unturned.
    testsupport::Colour marker;
    Side unturned;
};
const TurnedPart kTurnedParts[] = {
    {"propeller (its shaft)", 330, 546, {-3, 3}, {90, 90, 90}, Side::Up},
    {"braking propeller (its shaft)", 510, 546, {-1, 3}, {90, 90, 90}, Side::Right},
    {"pusher (its plate)", 750, 546, {1, 3}, {240, 192, 32}, Side::Up},
    {"spring pusher (its plate)", 570, 546, {3, 3}, {240, 192, 32}, Side::Down},
    {"pulse thruster (its fin)", 90, 606, {-3, 1}, {200, 216, 232}, Side::Up},
    {"single pulse thruster (its stroke)", 150, 606, {3, 1}, {255, 138, 48}, Side::Up},
    {"decoupler (its mark)", 690, 606, {-2, 2}, {224, 32, 32}, Side::Right},
};
constexpr int kPartsBuilt = 305, kPartsFrames = 360;

class DemoTurnPartsTest : public ::testing::Test
{
protected:
    testsupport::ProgramLaunch Launch(const char* bundle, int run, int frames, const std::vector<int>& read,
                                      const std::vector<std::vector<std::string>>& input)
    {
        return demoframes::HeadlessLaunch(m_Folder, demobundles::Folder(bundle), run, frames, read, input);
    }
    testsupport::DecodedPNG Decode(int run, int frame) { return demoframes::DecodedFrame(m_Folder, run, frame); }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoTurnPartsTest, ATapTurnsEachPartThatPointsAndTheTurnedRocketsControlFiresIt)
{
    for (const char* bundle : {"contraption-level", "parts-level"})
    {
        const ProgramRun compiled = demobundles::Compiled(bundle);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    std::vector<std::vector<std::string>> rocketInput = {
        Tap(110, 480, 100),
        DragIntoCell(200, 240, 568, {1, 1}),
        DragIntoCell(215, 360, 568, {-1, 1}),
        DragIntoCell(230, 480, 568, {-1, 0}),
        DragIntoCell(245, 480, 568, {1, 0}),
        DragIntoCell(260, 600, 568, kRocket),
        Tap(kRocketTap, kRocket.ScreenX(), kRocket.ScreenY()),
        Tap(320, 896, 461),
        Tap(kRocketControlTap, 64, 346),
    };
    std::vector<std::vector<std::string>> partsInput = {Tap(110, 480, 100)};
    int frame = 200;
    for (const TurnedPart& part : kTurnedParts)
    {
        partsInput.push_back(DragIntoCell(frame, part.trayX, part.trayY, part.cell));
        frame += 15;
    }
    frame = kPartsBuilt + 5;
    for (const TurnedPart& part : kTurnedParts)
    {
        partsInput.push_back(Tap(frame, part.cell.ScreenX(), part.cell.ScreenY()));
        frame += 6;
    }
    ASSERT_LT(frame, kPartsFrames);
    std::vector<int> rocketFrames = {kRocketTap - 1, kRocketTap + 5, kRocketControlTap - 10};
    for (int f = kRocketControlTap + 10; f <= kRocketFrames; f += 5)
        rocketFrames.push_back(f);
    const std::vector<ProgramRun> runs =
        testsupport::RunProgramsTogether({Launch("contraption-level", 0, kRocketFrames, rocketFrames, rocketInput),
                                          Launch("parts-level", 1, kPartsFrames, {kPartsBuilt, kPartsFrames}, partsInput)});
    for (const ProgramRun& played : runs)
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }

    // The rocket: its nozzle at its back, left of its cell's centre, then above it.
    const Side before = SideOf(Decode(0, kRocketTap - 1), kNozzle, kRocket.ScreenX(), kRocket.ScreenY(), 40);
    const Side after = SideOf(Decode(0, kRocketTap + 5), kNozzle, kRocket.ScreenX(), kRocket.ScreenY(), 40);
    EXPECT_EQ(before, Side::Left) << "the rocket's nozzle is " << Name(before);
    EXPECT_EQ(after, Side::Up) << "the tapped rocket's nozzle is " << Name(after);

    // Its control in the run: a face whose rocket points down (the drawn flame above the face's
    // centre); pressed, the rocket burns.
    const testsupport::DecodedPNG running = Decode(0, kRocketControlTap - 10);
    int face = 0;
    SideOf(running, kButtonFace, 64, 346, 48, &face);
    EXPECT_GT(face, 2000) << "no control where the rocket's should be";
    const Side iconFlame = SideOf(running, kIconFlame, 64, 346, 48);
    EXPECT_EQ(iconFlame, Side::Up) << "the control's rocket has its flame " << Name(iconFlame);
    int burning = 0;
    for (int f = kRocketControlTap + 10; f <= kRocketFrames; f += 5)
        burning += testsupport::FindColour(Decode(0, f), kFlame, {240, 64, 960, 400}).count > 0;
    EXPECT_GT(burning, 0) << "the turned rocket's control did not fire it";

    // Each of the parts level's turning kinds, a quarter clockwise.
    const testsupport::DecodedPNG built = Decode(1, kPartsBuilt), turned = Decode(1, kPartsFrames);
    for (const TurnedPart& part : kTurnedParts)
    {
        int count = 0;
        const Side unturned = SideOf(built, part.marker, part.cell.ScreenX(), part.cell.ScreenY(), 32, &count);
        EXPECT_GT(count, 4) << part.name;
        EXPECT_EQ(unturned, part.unturned) << part.name << " lies " << Name(unturned) << " before the tap";
        const Side now = SideOf(turned, part.marker, part.cell.ScreenX(), part.cell.ScreenY(), 32);
        EXPECT_EQ(now, Clockwise(part.unturned)) << part.name << " lies " << Name(now) << " after the tap";
    }
}
}  // namespace demoturnpartstests
