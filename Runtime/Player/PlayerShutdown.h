#pragma once
// Quit and shut-down. The shell runs ShutdownPlayer and then CleanupRuntime
// when the application terminates or after a frame in which script code asked
// to quit.

// "OnApplicationQuit" to every active game object, then the services stop
// (video, network, cursor, the loading thread).
void SendQuitAndStopServices();
void ShutdownPlayer();
// Every engine object destroyed, classes cleaned up, subsystems released.
void CleanupEngine();
// Game objects first with their dependants (kept ones last), then the other
// objects, then the managers; nothing is left.
void DestroyAllObjectsAtShutdown();
