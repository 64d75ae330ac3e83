#pragma once
// Awakes the objects that an activation walk or a clone has collected, in the
// order of the awake queue (class categories, script execution order). The
// serialization side installs the queue; until then the objects awake in the
// order given. Objects destroyed by an earlier awake are skipped.

#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"

class Object;

typedef void (*AwakeFromLoadInScriptOrderFunction)(const std::vector<Object*>& objects, AwakeFromLoadMode mode);

void SetAwakeFromLoadInScriptOrderFunction(AwakeFromLoadInScriptOrderFunction function);
void AwakeFromLoadInScriptOrder(const std::vector<Object*>& objects, AwakeFromLoadMode mode);
