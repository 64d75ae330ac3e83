#pragma once
// The program's list of engine classes: adds the class callbacks of every
// class the player is built with. Start-up runs it, then the register pass.

void RegisterAllClasses();
