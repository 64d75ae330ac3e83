#pragma once
// Start-up of the player in the order the application shell drives it, on the
// main thread: InitializeRuntimeOnce at program entry; PlayerInitEngineNoGraphics
// once launching finished (settings managers preloaded, no graphics yet);
// PlayerInitEngineGraphics once the shell made the graphics device (every
// global manager loaded); PlayerStartFirstLevel (level 0 of "mainData") just
// before the frames start. A false result ends the program with exit code 1.

#include <string>

// First call only: main thread, memory manager, static initialisers; CleanupRuntime at exit.
void InitializeRuntimeOnce();
// Only after InitializeRuntimeOnce: static clean-ups, data folder, memory manager.
void CleanupRuntime();

// dataFolder must hold "mainData"; applicationFolder is the bundle.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool InitializeEngine();
bool PlayerInitEngineGraphics();
// Its body runs once per start-up.
bool InitializeEngineGraphics();
// The built-in resource files' paths, mapped into the application folder.
void LoadDefaultResources(const std::string& applicationFolder);
// Loads level 0 and waits for it; frame time starts from zero afterwards.
void PlayerStartFirstLevel();

// The number of this player's platform.
int GetRuntimePlatform();

// After CleanupEngine: the next start-up runs the graphics initialisation again.
void ResetEngineGraphicsInitialized();
