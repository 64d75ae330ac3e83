/*
 * Hands a batch of objects to the installed awake function or, while none is set, awakes them one
 * by one in the order given.
 */
#include "Runtime/Objects/AwakeFromLoadInScriptOrder.h"

#include "Runtime/Objects/Object.h"

namespace awakeorder_detail
{
AwakeFromLoadInScriptOrderFunction gAwakeFunction = nullptr;

void AwakeInGivenOrder(const std::vector<Object*>& objects, AwakeFromLoadMode mode)
{
    // The IDs are taken before the first awake, while the pointers are still valid. Comparing the
    // resolved pointer as well skips an ID that by then names a different object.
    std::vector<int> instanceIDs;
    instanceIDs.reserve(objects.size());
    for (Object* object : objects)
        instanceIDs.push_back(object->GetInstanceID());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Resolve again: an earlier awake may have destroyed it.
        Object* object = Object::IDToPointer(instanceIDs[i]);
        if (object != nullptr && object == objects[i])
            object->AwakeFromLoad(mode);
    }
}
}

void SetAwakeFromLoadInScriptOrderFunction(AwakeFromLoadInScriptOrderFunction function)
{
    awakeorder_detail::gAwakeFunction = function;
}

void AwakeFromLoadInScriptOrder(const std::vector<Object*>& objects, AwakeFromLoadMode mode)
{
    if (awakeorder_detail::gAwakeFunction)
        awakeorder_detail::gAwakeFunction(objects, mode);
    else
        awakeorder_detail::AwakeInGivenOrder(objects, mode);
}
