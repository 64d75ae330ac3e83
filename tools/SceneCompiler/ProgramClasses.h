#pragma once
// The classes of the command-line programs that write data (the scene compiler, the bundle writer):
// every engine class the player registers, with their callbacks run, the script classes of the
// engine's and the game's assemblies, and the writer of the streaming assets' protected texts.

void RegisterProgramClasses();
