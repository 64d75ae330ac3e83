#pragma once
// The whole class library at once: registers every area (text, time, XML, cryptography, files,
// collections, reflection), so that lookups by name find its classes and methods. The program
// calls it once at start-up, before the scripting bridge looks anything up.
namespace managed {
void RegisterClassLibrary();
}
