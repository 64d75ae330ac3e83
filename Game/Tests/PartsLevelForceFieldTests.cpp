// The parts level's force field, played by the player program with scripted input, headless in
// fixed-delta mode: a zone behind the start, left of the build area, that pushes whatever is in it
// upwards. A machine of two frames on two wheels with the rocket turned to push it backwards rolls
// into the zone and is lifted off the ground there, where before it the machine rests on its wheels.
// The field's drawing, 4 units high from the ground, measures the core's height by the flat face of
// its top emitter plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/PartsLevelInput.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace partslevelforcefieldtests
{
using testsupport::ColourArea;
using testsupport::ProgramRun;

// The machine the rocket pushes left (its run from frame 320), read from the rest before the zone.
constexpr int kRestFrame = 400, kLastFrame = 485;

// The emitter plates' face; the same colour lies on the lower plate, so the area's top is the upper's.
constexpr testsupport::Colour kZone{91, 107, 140}, kCoreRim{122, 74, 0};
// Below the legend's row; the zone's drawing from the top of the HUD's row.
constexpr testsupport::PixelRect kWorld{0, 180, 960, 400}, kBelowTopRow{0, 64, 960, 400};
// The upper plate's face starts 3 of the drawing's 128 rows under the field's top.
constexpr double kPixelsPerUnit = 640 / 14.0, kZoneHeight = 4 - 4 * 3 / 128.0;

// The height of the core's lowest point above the ground, in units, by the zone's drawn top; below
// zero when either is out of view.
double CoreHeight(const testsupport::DecodedPNG& image)
{
    const ColourArea zone = testsupport::FindColour(image, kZone, kBelowTopRow);
    const ColourArea core = testsupport::FindColour(image, kCoreRim, kWorld);
    if (zone.Empty() || core.Empty() || zone.top <= kBelowTopRow.y0)
        return -1;
    return kZoneHeight - (core.bottom + 1 - zone.top) / kPixelsPerUnit;
}

TEST(PartsLevelForceFieldTest, AMachineDrivenIntoTheZoneBehindTheStartIsLiftedOffTheGround)
{
    const ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    testsupport::TempDirectory folder;
    const std::vector<int> read = demoframes::Every(kRestFrame, kLastFrame + 1, 5);
    const std::vector<std::vector<std::string>> input = partslevelinput::LeftwardRocketMachine();
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(
        {demoframes::HeadlessLaunch(folder, demobundles::Folder("parts-level"), 0, kLastFrame, read, input)});
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output;
    demoframes::ExpectCleanOutput(runs[0].output);

    // Before the zone the core rests a unit above the ground (the wheels' row below it).
    const double resting = CoreHeight(demoframes::DecodedFrame(folder, 0, kRestFrame));
    ASSERT_GE(resting, 0) << "no zone or core in view before the zone";
    EXPECT_NEAR(resting, 1, 0.25);
    double highest = 0;
    for (const int frame : read)
        highest = std::max(highest, CoreHeight(demoframes::DecodedFrame(folder, 0, frame)));
    EXPECT_GT(highest, 2 * resting) << "the zone did not lift the machine";
}
}  // namespace partslevelforcefieldtests
