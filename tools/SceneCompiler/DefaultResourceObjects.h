#pragma once
// The described default resources' object list, to which the compiler adds the built-in assets it
// makes itself.

#include <cstdint>

struct SceneValue;

// The "objects" list of the description's "defaultResources", or null when there is none.
SceneValue* FindDefaultResourceObjects(SceneValue& root);

// Whether an entry of the list gives that local ID.
bool DescribesLocalID(const SceneValue& objects, int64_t localID);
