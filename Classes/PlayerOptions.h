#pragma once
// The main program's own switches. Everything else on the command line
// belongs to the engine (single-dash options such as "-fixedDeltaTime 0.02"),
// which reads the whole argument list itself.

#include <string>
#include <vector>

// A scripted tap of a test run: a finger goes down at a point of the window (points, origin top left)
// after presented frame `frame` and comes up there after the next one.
struct PlayerTap
{
    long frame = 0;
    double x = 0;
    double y = 0;
};

// A scripted press of a key in a test run: down after presented frame `frame`, up after the next
// one, as a window's key would be: "escape" (the back key), "return" or "backspace".
struct PlayerKey
{
    long frame = 0;
    std::string name;
};

// Scripted typing of a test run: the text goes to the focused text field after presented frame
// `frame`, as a window's keyboard would type it.
struct PlayerText
{
    long frame = 0;
    std::string text;
};

// A scripted drag of a test run: a finger (or the mouse's left button) goes down at (x0, y0) after
// presented frame `frame`, moves towards (x1, y1) in equal steps after each of the next `frames`
// frames, reaching it with the last, and comes up there after the frame that follows. A quick drag's
// first step comes with the press, before the engine's next frame reads the finger, as a fast
// finger's or mouse's first move does in a window.
struct PlayerDrag
{
    long frame = 0;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    long frames = 0;
    bool mouse = false;
    bool quick = false;
};

struct PlayerFrameRange
{
    long first = 0;
    long last = 0;
};

struct PlayerOptions
{
    bool help = false;
    bool headless = false;
    // Caps the rendering interface at OpenGL ES 2.0 for this run.
    bool gles2 = false;
    // Offers the Metal device to the interface choice (otherwise OpenGL ES draws).
    bool metal = false;
    // Draws every frame on a render thread through the command-stream device.
    bool threaded = false;
    // Prints the graphics context's extension list when the device starts.
    bool verbose = false;
    // The folder that holds the data folder "Data".
    std::string bundle;
    // 0: run until the window closes or the process is asked to quit.
    long frames = 0;
    // Empty: presented frames are not written.
    std::string pngFolder;
    // The frames --png writes, as inclusive ranges first to last; empty: every frame.
    std::vector<PlayerFrameRange> pngFrames;
    // Empty: none; else a line per presented frame with its number and a digest of its pixels.
    std::string frameDigestFile;
    // A screenshot of presented frame screenshotFrame into screenshotFile; 0: none.
    long screenshotFrame = 0;
    std::string screenshotFile;
    // Empty: sound goes to the device (with a window) or nowhere; else the mix is written to this WAV file.
    std::string audioFile;
    // Scripted taps, drags and keys (headless runs only), in any order.
    std::vector<PlayerTap> taps;
    // Once the first frame is presented: a networked game's server on this port (0: none), or a
    // client of the server at netConnectHost:netConnectPort (empty host: none).
    long netServerPort = 0;
    std::string netConnectHost;
    long netConnectPort = 0;
    // The master server the --net-server game is registered with (empty host: none).
    std::string netMasterHost;
    long netMasterPort = 0;
    std::vector<PlayerDrag> drags;
    std::vector<PlayerKey> keys;
    std::vector<PlayerText> texts;
    // Test runs: the cloud client's server (a loopback fake); empty: the built-in one.
    std::string cloudServer;
    // Test runs: the cloud client talks to the player's own stand-in on 127.0.0.1 at this port,
    // which serves the cross-promotion content of promoFolder (0: none).
    long promoServerPort = 0;
    // Development players: the debug panel over every scene, from the first frame on.
    bool debugPanel = false;
    std::string promoFolder;
};

// Whether --png writes presented frame `frame`.
bool WritesPngFrame(const PlayerOptions& options, long frame);

// False with the reason when a switch of ours is unknown or lacks its value.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
const char* PlayerUsage();
