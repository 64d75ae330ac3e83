#pragma once
// The description's forms of the state-machine animator's assets: an entry of a file's
// "objects" with "animatorController", "avatar" or "animatorClip" in place of "fields" is built
// by the animator fixtures' builders (tools/Writers/Animator), written with the asset's own
// transfer and read back into the entry's "fields", so that the compiler stores it as it stores
// any object. A controller names its clips by their ids. The README gives the members.
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed form. The asset classes must be registered.
bool ResolveAnimatorAssets(SceneValue& root, const std::string& sourceName, std::string& error);
