#pragma once
// The whole player in the test's process, headless on Mesa: the shell's application and controller
// on the headless backend, the engine started by the player's own start-up (the rendering, GUI,
// particle and scripting services the player program installs) with the OpenGL ES 2.0 device (or
// the 3.0 one, or our Metal layer), a data folder the test describes, frames stepped one by one in
// fixed-delta mode through the whole player loop, mouse presses queued as the shell queues touches,
// and every presented frame read back.
//
//   mesaplayer::MesaPlayer player;                  // 96 x 96, fixed step 0.02 s
//   ASSERT_TRUE(player.Compile(description, error)) << error;
//   if (!player.Start(error)) STOP_WITHOUT_GL() << error; // no EGL display (RequireGL.h)
//   player.Step();                                  // one display-link frame
//   player.MouseDown(20, 70); player.Step();        // window points, top-left origin
//   const mesaplayer::Frame& frame = player.LastFrame();
//
// Script behaviours of a level are C++ classes over the script API, registered by the test program
// in an assembly of its own (MANAGED_REGISTER with the assembly's name, which the script manager
// opens as it is); GlobalManagers lists such assemblies in the script manager, and ScriptEntry
// names a class for a behaviour's m_Script. Start runs the shell's first frames as the player
// does (one unpresented, one presented). One player at a time per process; the engine's runtime
// stays up between players.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/TempDirectory.h"

namespace mesaplayer
{
struct Pixel
{
    int r = 0, g = 0, b = 0, a = 0;
};

// A presented frame: RGBA8, top row first (the rows GUI coordinates count).
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Pixel At(int x, int yFromTop) const;
    // The same pixel counted from the bottom row, as cameras' pixel rectangles count.
    Pixel AtFromBottom(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
};

struct Options
{
    // The screen in points at scale 1, and so the frame's size.
    int width = 96;
    int height = 96;
    // Seconds each frame advances game time.
    double fixedDeltaTime = 0.02;
    // Through our Metal layer, replayed on OpenGL ES, in place of the OpenGL ES 2.0 device.
    bool metal = false;
    // Through the OpenGL ES 3.0 device in place of the 2.0 one.
    bool openGLES3 = false;
};

class MesaPlayerRun;

class MesaPlayer
{
public:
    explicit MesaPlayer(const Options& options = Options());
    ~MesaPlayer();
    MesaPlayer(const MesaPlayer&) = delete;
    MesaPlayer& operator=(const MesaPlayer&) = delete;

    // The bundle folder and its data folder; File names a spare file for fixtures.
    std::string BundleFolder() const;
    std::string DataFolder() const;
    std::string File(const std::string& name) const;

    // Writes the data folder from a scene description with the scene compiler program. Behaviours
    // of the test's assemblies are written with their engine fields only (the compiler program does
    // not have the test's classes).
    bool Compile(const std::string& description, std::string& error);
    // Launches the application: the engine starts, the first level loads, no frame has run yet.
    // False when no headless OpenGL ES context can be had (the reason in error): STOP_WITHOUT_GL.
    bool Start(std::string& error);
    // Frames as the display link runs them: the shell's input update, then the player loop, which
    // presents. Input queued before a step reaches the engine in that step.
    void Step(int frames = 1);
    // Moves the run loop's clock (the media's, the views' animations'), which frames leave alone.
    void AdvanceClock(double seconds);
    // A touch of one finger, as the shell turns the backend's touches into the engine's input and
    // the simulated mouse (which queues the GUI's mouse events).
    void MouseDown(double x, double y);
    // The finger that is down moves there.
    void MouseMove(double x, double y);
    void MouseUp(double x, double y);
    // The engine paused as the shell pauses it behind a screen of its own (frames then repaint
    // the kept one), or running again.
    void SetEnginePaused(bool paused);
    // The last presented frame, and how many were presented.
    const Frame& LastFrame() const;
    uint64_t PresentedFrames() const;
    // The device statistics' draw calls of the last presented frame (-1 before one was).
    int LastFrameDrawCalls() const;
    bool IsStarted() const;

private:
    Options m_Options;
    testsupport::TempDirectory m_Folder;
    std::unique_ptr<MesaPlayerRun> m_Run;
    mutable Frame m_Frame;
};

// The global managers a level needs, as entries of a description's "objects" list, with the script
// manager listing the engine's assembly and the given ones; mouseMessages has the player send the
// mouse messages (OnMouseDown and the others) to colliders under the pointer.
std::string GlobalManagers(const std::vector<std::string>& scriptAssemblies, bool mouseMessages = false);
// A description's "defaultResources" section: the engine's built-in shaders from the repository's
// shader folder, at their built-in local IDs, with any further objects given (already JSON).
std::string DefaultResources(const std::string& moreObjects = std::string());
// A MonoScript entry naming a class of a test assembly, labelled id.
std::string ScriptEntry(const std::string& id, const std::string& className, const std::string& assembly);
// A Mesh entry labelled id: a unit square in the xy plane centred on its origin, positions alone.
std::string UnitQuadMesh(const std::string& id);
}  // namespace mesaplayer
