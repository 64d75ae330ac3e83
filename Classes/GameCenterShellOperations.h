#pragma once
// The shell's Game Center platform behind the engine's Game Center calls: installed at start-up.

void InstallGameCenterOperations();
