#pragma once
// The program's list of engine classes: adds the class callbacks of every
// class the player is built with that no engine module registers (the
// modules' classes come from the module list at scripting start-up).
// Start-up runs it, then the register pass.

void RegisterAllClasses();
