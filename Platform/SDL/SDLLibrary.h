#pragma once

// SDL2 is not linked: the SDL entry points the engine calls (declared by <SDL.h>) are defined here
// and open the library on their first call. A start that never calls SDL (a headless run without
// controllers) does not load its libraries, and once loaded they stay out of the global symbol
// scope, so the graphics driver loaded after them is not relocated against them.
namespace sdl
{
// The library's file name as the loader finds it.
extern const char* const kLibraryName;

// Whether an SDL call has opened the library yet.
bool IsLibraryLoaded();
}  // namespace sdl
