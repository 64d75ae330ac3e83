// The parts level played by the player program with scripted input, headless in fixed-delta mode: a
// machine of the main path's parts with a pusher, a decoupler, a shape switch, a propeller and a
// rope, and a balloon in the row above the core. The build screen, every part and tray item drawn,
// is a golden frame; the balloon, the propeller and the rope take their cells in the row above the
// core. The balloon goes back to the tray, and in the run the part legend shows the new kinds, the
// pusher's control squashes it, the decoupler's lets it fall away from the machine, the shape
// switch's changes its folded shape for the upright one and the propeller's spins its blade. Each
// part is found by a flat colour of its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demopartsmachinetests
{
using testsupport::ColourArea;
using testsupport::ProgramRun;

// Cell (x, y) of the build view is centred on (480 + 64 x, 320 - 64 y); a part from the tray floats
// 192 pixels above the finger. The tray's two rows of items are 60 pixels apart from x = 30, at
// y = 546 and 606.
struct Placed
{
    const char* name;
    int trayX, trayY;
    int x, y;
};
// The decoupler holds the engine to the machine's left frame.
const Placed kMachine[] = {
    {"frame", 30, 546, -1, 1},      {"frame", 30, 546, 1, 1},      {"wheel", 150, 546, -1, 0},
    {"wheel", 150, 546, 1, 0},      {"engine", 90, 546, -3, 1},    {"pusher", 750, 546, 2, 1},
    {"decoupler", 690, 606, -2, 1}, {"propeller", 330, 546, 1, 2}, {"balloon", 450, 606, 0, 2},
    {"rope", 810, 606, -1, 2},      {"shape switch", 930, 546, 2, 2},
};
constexpr int kFirstDrag = 200, kDragStep = 15;
// All placed; then the balloon is dragged back onto the tray, and Play.
constexpr int kBuiltFrame = 380, kBalloonBack = 385, kPlayTap = 405;
// In the run the controls fill the left side's places in order: the wheels' and the engine's along
// y = 461, the pusher's and the propeller's above them, then the rope's and the decoupler's, then the
// shape switch's.
constexpr int kLegendFrame = 415;
// The propeller runs on the engine's power, so it goes before the decoupler lets the engine go.
constexpr int kPusherTap = 435, kPropellerTap = 470, kSpinEnd = 510, kDecouplerTap = 520, kShapeSwitchTap = 580, kFrames = 600;

// Flat colours of the drawings: the balloon's red, the propeller's housing, the rope's cord, the
// pusher's green block, the decoupler's orange cross and the red mark of the side it lets go of, the
// core's rim, the blade's two halves.
constexpr testsupport::Colour kBalloon{232, 48, 74}, kHousing{63, 114, 192}, kCord{216, 176, 112};
constexpr testsupport::Colour kPusher{110, 154, 60}, kCross{255, 106, 0}, kMark{224, 32, 32}, kCoreRim{122, 74, 0};
constexpr testsupport::Colour kBladeLight{242, 210, 160}, kBladeDark{192, 136, 80};
// The shape switch's folded shape is red, its upright one green.
constexpr testsupport::Colour kFolded{208, 64, 64}, kUpright{76, 174, 76};
// The run's legend row lies above y = 190; the machine below it, right of the controls.
constexpr testsupport::PixelRect kLegendRow{240, 120, 720, 190}, kWorld{240, 190, 960, 400};

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }

double CentreY(const ColourArea& area) { return (area.top + area.bottom + 1) / 2.0; }

TEST(DemoPartsMachineTest, EveryPartIsDrawnTheRowAboveTheCoreTakesPartsAndTheControlsActVisibly)
{
    const ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    testsupport::TempDirectory folder;
    std::vector<std::string> arguments =
        demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("parts-level"), 0, kFrames);
    std::vector<int> read = {kBuiltFrame,         kLegendFrame,          kPusherTap - 2,      kPusherTap + 25,
                             kDecouplerTap - 2,   kDecouplerTap + 50,    kShapeSwitchTap - 2, kShapeSwitchTap + 10,
                             kPropellerTap - 4,   kPropellerTap - 2};
    for (int frame = kPropellerTap + 10; frame <= kSpinEnd; ++frame)
        read.push_back(frame);
    for (const std::vector<std::string>& switches : {demoframes::OnlyFrames(read), Tap(110, 480, 100)})
        arguments.insert(arguments.end(), switches.begin(), switches.end());
    int frame = kFirstDrag;
    for (const Placed& part : kMachine)
    {
        arguments.insert(arguments.end(), {"--drag", std::to_string(frame), std::to_string(part.trayX), std::to_string(part.trayY),
                                           std::to_string(480 + 64 * part.x), std::to_string(320 - 64 * part.y + 192), "10"});
        frame += kDragStep;
    }
    ASSERT_LT(frame, kBuiltFrame);
    arguments.insert(arguments.end(), {"--drag", std::to_string(kBalloonBack), "480", "192", "480", "600", "10"});
    for (const std::vector<std::string>& tap : {Tap(kPlayTap, 896, 461), Tap(kPusherTap, 64, 346), Tap(kDecouplerTap, 192, 230),
                                                Tap(kShapeSwitchTap, 64, 115), Tap(kPropellerTap, 192, 346)})
        arguments.insert(arguments.end(), tap.begin(), tap.end());
    const std::string home = folder.File("home");
    const ProgramRun played = testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Nothing complains while the balloon sits on the build grid without a body, nor in the run.
    demoframes::ExpectCleanOutput(played.output);
    const auto decode = [&](int number) {
        testsupport::DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, number), image)) << number;
        return image;
    };

    // The build screen, and the three parts in their cells of the row above the core (y = 192).
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(folder, 0, kBuiltFrame),
                                        demoframes::GoldenFrame(LEVEL_DESCRIPTION, "parts-build.png"), 2),
              0);
    const testsupport::DecodedPNG built = decode(kBuiltFrame);
    struct Seen
    {
        const char* name;
        testsupport::Colour colour;
        int x;
    };
    for (const Seen& part : {Seen{"balloon", kBalloon, 480}, Seen{"propeller", kHousing, 544}, Seen{"rope", kCord, 416}})
        EXPECT_GT(testsupport::FindColour(built, part.colour, {part.x - 32, 160, part.x + 32, 224}).count, 10)
            << "the " << part.name << " above the core";

    // The legend: the machine's new kinds among its icons.
    const testsupport::DecodedPNG legend = decode(kLegendFrame);
    for (const Seen& part : {Seen{"pusher", kPusher, 0}, Seen{"decoupler", kCross, 0}, Seen{"propeller", kHousing, 0}, Seen{"rope", kCord, 0}})
        EXPECT_GT(testsupport::FindColour(legend, part.colour, kLegendRow).count, 2) << "no " << part.name << " in the legend";

    // The pusher squashed by its push.
    const ColourArea resting = testsupport::FindColour(decode(kPusherTap - 2), kPusher, kWorld);
    const ColourArea pushing = testsupport::FindColour(decode(kPusherTap + 25), kPusher, kWorld);
    ASSERT_GT(resting.count, 0);
    EXPECT_LT(pushing.bottom - pushing.top, 0.7 * (resting.bottom - resting.top)) << "the pusher did not squash";

    // The decoupler let go: with the engine it drops from the machine's core.
    const testsupport::DecodedPNG held = decode(kDecouplerTap - 2), dropped = decode(kDecouplerTap + 50);
    const double before = CentreY(testsupport::FindColour(held, kMark, kWorld)) - CentreY(testsupport::FindColour(held, kCoreRim, kWorld));
    const double after =
        CentreY(testsupport::FindColour(dropped, kMark, kWorld)) - CentreY(testsupport::FindColour(dropped, kCoreRim, kWorld));
    EXPECT_GT(after - before, 16) << "the decoupler stayed with the machine";

    // The shape switch starts the run folded, as it was built, and its control sets it upright.
    const testsupport::DecodedPNG folded = decode(kShapeSwitchTap - 2), upright = decode(kShapeSwitchTap + 10);
    EXPECT_GT(testsupport::FindColour(folded, kFolded, kWorld).count, 20) << "the shape switch is not folded";
    EXPECT_EQ(testsupport::FindColour(folded, kUpright, kWorld).count, 0) << "the upright shape shows before the press";
    EXPECT_GT(testsupport::FindColour(upright, kUpright, kWorld).count, 20) << "the shape switch did not stand up";
    EXPECT_EQ(testsupport::FindColour(upright, kFolded, kWorld).count, 0) << "the folded shape shows after the press";

    // The propeller's blade, still, shows both halves in every frame; spinning about its length it
    // turns edge-on, and its halves thin out or vanish.
    const auto blade = [&](int number) {
        const testsupport::DecodedPNG image = decode(number);
        return testsupport::FindColour(image, kBladeLight, kWorld).count + testsupport::FindColour(image, kBladeDark, kWorld).count;
    };
    const int still = std::min(blade(kPropellerTap - 4), blade(kPropellerTap - 2));
    int thinnest = still;
    for (int f = kPropellerTap + 10; f <= kSpinEnd; ++f)
        thinnest = std::min(thinnest, blade(f));
    EXPECT_GT(still, 30) << "the blade at rest";
    EXPECT_LT(thinnest, still / 3) << "the blade did not spin";
}
}  // namespace demopartsmachinetests
