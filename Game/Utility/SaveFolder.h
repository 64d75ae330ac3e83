#pragma once
// The folder of one of the game's save files, made with its parents when missing: the save folder
// may have been missing, or impossible to make, when the game started, and the save tried later
// makes it then. Raises the script-level I/O exceptions, naming the path, when it cannot be made;
// a path without a folder part is left as it is.
#include "Platform/Managed/String.h"

namespace Game
{
void MakeSaveFolderOf(const managed::Ref<managed::String>& path);
}  // namespace Game
