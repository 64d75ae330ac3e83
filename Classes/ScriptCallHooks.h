#pragma once
// What the engine's script calls ask of the shell: the internet reachability, the display surfaces
// that the script-level Display reads and the Game Center platform. Installed once at start-up.

void InstallScriptCallHooks();
