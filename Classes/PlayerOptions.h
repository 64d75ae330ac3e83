#pragma once
// The main program's own switches. Everything else on the command line
// belongs to the engine (single-dash options such as "-fixedDeltaTime 0.02"),
// which reads the whole argument list itself.

#include <string>

struct PlayerOptions
{
    bool help = false;
    bool headless = false;
    // Caps the rendering interface at OpenGL ES 2.0 for this run.
    bool gles2 = false;
    // The folder that holds the data folder "Data".
    std::string bundle;
    // 0: run until the window closes or the process is asked to quit.
    long frames = 0;
    // Empty: presented frames are not written.
    std::string pngFolder;
    // A screenshot of presented frame screenshotFrame into screenshotFile; 0: none.
    long screenshotFrame = 0;
    std::string screenshotFile;
    // Empty: sound goes to the device (with a window) or nowhere; else the mix is written to this WAV file.
    std::string audioFile;
};

// False with the reason when a switch of ours is unknown or lacks its value.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
const char* PlayerUsage();
