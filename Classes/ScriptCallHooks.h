#pragma once
// What the engine's script calls ask of the shell: the internet reachability, the display surfaces
// that the script-level Display reads, the player-services platform and the plug-ins script code calls
// by entry (web view, rating alert, analytics). Installed once at start-up.

void InstallScriptCallHooks();
