#pragma once
// The parts level's scripted input for headless player runs: the intro sped up, the machine built
// from the tray (a frame, the engine, two wheels, the rocket behind the engine and the hook in front
// of the frame), Play, the wheels' and the engine's controls; then the rocket's control fires it and
// the hook's shoots the hook and later lets it go. The run starts in frame 322.
//
// Cell (x, y) of the build view is centred on (480 + 64 x, 320 - 64 y); a part from the tray floats
// 192 pixels above the finger. The tray holds every part kind in two rows of items 60 pixels apart,
// the frames, engine, wheels, rocket and hook first along y = 546 from x = 30. Play is in the lower
// right corner; in the run the controls fill the left side's places in order: the wheels' and the
// engine's along y = 461, the rocket's and the hook's above them.
#include <string>
#include <vector>

namespace partslevelinput
{
inline std::vector<std::string> Tap(int frame, int x, int y)
{
    return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)};
}

// A drag from the tray item at (trayX, trayY) into cell (x, y) over `frames` frames; a quick one's
// first step comes before the frame that sees the press.
inline std::vector<std::string> DragIntoCell(int frame, int trayX, int trayY, int x, int y, int frames = 10, bool quick = false)
{
    std::vector<std::string> drag = {"--drag",
                                     std::to_string(frame),
                                     std::to_string(trayX),
                                     std::to_string(trayY),
                                     std::to_string(480 + 64 * x),
                                     std::to_string(320 - 64 * y + 192),
                                     std::to_string(frames)};
    if (quick)
        drag.push_back("quick");
    return drag;
}

// A machine the rocket pushes left, into the force field behind the start: two frames beside the
// core on two wheels, the rocket in front at (2, 1) turned by two taps to push backwards. Play in
// frame 320; the rocket's control is the run's second place (64 pixels right of the wheels', along
// y = 461; a machine without an engine has no engines' control), tapped in frame 345.
inline constexpr int kLeftwardPlayFrame = 320, kLeftwardFireFrame = 345;
inline std::vector<std::vector<std::string>> LeftwardRocketMachine()
{
    return {Tap(110, 480, 100),          DragIntoCell(220, 30, 546, -1, 1), DragIntoCell(235, 30, 546, 1, 1),
            DragIntoCell(250, 150, 546, -1, 0), DragIntoCell(265, 150, 546, 1, 0), DragIntoCell(280, 210, 546, 2, 1),
            Tap(295, 608, 256),          Tap(305, 608, 256),                Tap(kLeftwardPlayFrame, 896, 461),
            Tap(kLeftwardFireFrame, 192, 461)};
}

inline constexpr int kRunStartFrame = 322;
inline const char* const kBuildTaps[][3] = {{"110", "480", "100"}, {"320", "896", "461"}, {"340", "64", "461"}, {"345", "192", "461"}};
inline const char* const kRocketAndHookTaps[][3] = {{"400", "64", "346"}, {"490", "192", "346"}, {"565", "192", "346"}};
// kDrags' rocket, left out to build the machine without it.
inline constexpr int kRocketDrag = 4;
inline const char* const kDrags[][6] = {
    {"220", "30", "546", "544", "448", "10"},  // a frame into (1, 1)
    {"235", "90", "546", "416", "448", "10"},  // the engine into (-1, 1)
    {"250", "150", "546", "416", "512", "10"},  // a wheel into (-1, 0)
    {"265", "150", "546", "544", "512", "10"},  // a wheel into (1, 0)
    {"280", "210", "546", "352", "448", "10"},  // the rocket into (-2, 1)
    {"295", "270", "546", "608", "448", "10"},  // the hook into (2, 1)
};
}  // namespace partslevelinput
