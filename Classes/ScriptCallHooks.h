#pragma once
// What the engine's script calls ask of the shell: the internet reachability and the display
// surfaces that the script-level Display reads. Installed once at start-up.

void InstallScriptCallHooks();
