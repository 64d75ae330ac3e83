#pragma once
// The snapshot plug-in: the frame being rendered is saved as a PNG file in the
// user's pictures folder (the XDG pictures folder, else "Pictures" in the home
// folder), or without a window system in the application's documents folder.
// The frame is read at its own width and height, top row first, by the
// engine's screenshot capture when the frame is presented.

#include <string>

// The argument is not used. The file name is answered (empty when no folder could be made).
std::string SaveSnapshotToCameraRoll(const char* unused);
// The folder snapshots go to.
std::string GetSnapshotFolder();
