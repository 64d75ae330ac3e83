#pragma once
// Registers the files, paths and streams part of the class library.
namespace managed {
void RegisterIOLibrary();
}
