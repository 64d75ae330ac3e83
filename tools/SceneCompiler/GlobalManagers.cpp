#include "tools/SceneCompiler/GlobalManagers.h"

#include <cstdint>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace globalmanagers_detail
{
// Local IDs far above those the compiler counts up from 1 (and below the canvas shaders'), so that
// adding these objects moves none of the description's.
const int64_t kFirstManagerLocalID = 2147470000;

bool GivesClass(const SceneValue& objects, const char* className)
{
    for (const SceneValue& entry : objects.items)
    {
        const SceneValue* name = entry.kind == SceneValue::kObject ? entry.Find("class") : nullptr;
        if (name != nullptr && name->kind == SceneValue::kString && name->text == className)
            return true;
    }
    return false;
}

// The member's value, added as `empty` when missing; null when present with another kind.
SceneValue* FindOrAdd(SceneValue& object, const char* key, const SceneValue& empty)
{
    for (SceneMember& member : object.members)
        if (member.key == key)
            return member.value.kind == empty.kind ? &member.value : nullptr;
    object.members.push_back(SceneMember{key, empty});
    return &object.members.back().value;
}
}  // namespace globalmanagers_detail

using namespace globalmanagers_detail;

void AddMissingGlobalManagers(SceneValue& root)
{
    if (root.kind != SceneValue::kObject)
        return;
    SceneValue* mainData = globalmanagers_detail::FindOrAdd(root, "mainData", MakeSceneRecord(root.line));
    SceneValue* objects = mainData != nullptr ? globalmanagers_detail::FindOrAdd(*mainData, "objects", MakeSceneList(root.line)) : nullptr;
    if (objects == nullptr)
        return;
    for (int index = 0; index < ManagerContext::kGlobalManagerCount; ++index)
    {
        const char* className = ManagerContext::GetManagerName(index);
        if (Object::GetTypeRecord(Object::StringToClassID(className)) == nullptr || GivesClass(*objects, className))
            continue;
        SceneValue entry = MakeSceneRecord(objects->line);
        entry.members.push_back(SceneMember{"class", MakeSceneString(className, objects->line)});
        entry.members.push_back(SceneMember{"localID", MakeSceneInteger(kFirstManagerLocalID + index, objects->line)});
        objects->items.push_back(entry);
    }
}
