#pragma once
// Installs the shell's media parts at start-up: the video and web-page layers' log lines go to
// the engine's log, its sampling learns the texture-cache flag and the chosen rendering interface, the camera
// layer learns the content orientation, and the application's resign step stops a full-screen
// movie.

void InstallShellMediaParts();
