#include "tools/SceneCompiler/BuiltInUIShaders.h"

#include <cstdint>
#include <string>

#include "Runtime/Objects/Object.h"
#include "tools/SceneCompiler/SceneValue.h"

#include "BuiltInUIShaderTexts.inc"

namespace builtinuishaders_detail
{
struct BuiltInShader
{
    const char* name;
    const char* label;
    const char* text;
    int64_t localID;
};

// Local IDs far above those the compiler counts up from 1, so that adding these objects moves none
// of the description's.
const int64_t kMapperLocalID = 2147480000;

// Labels no description is expected to use: references within the file name the shaders by them.
const BuiltInShader kShaders[] = {
    {"UI/Default", "zelvo builtin UI/Default", kUIDefaultShaderText, kMapperLocalID + 1},
    {"UI/Default Font", "zelvo builtin UI/Default Font", kUIDefaultFontShaderText, kMapperLocalID + 2},
};

// The member's value, added as `empty` when missing; null when present with another kind.
SceneValue* FindOrAdd(SceneValue& object, const char* key, const SceneValue& empty)
{
    for (SceneMember& member : object.members)
        if (member.key == key)
            return member.value.kind == empty.kind ? &member.value : nullptr;
    object.members.push_back(SceneMember{key, empty});
    return &object.members.back().value;
}

bool IsClass(const SceneValue& entry, const char* className)
{
    const SceneValue* name = entry.Find("class");
    return name != nullptr && name->kind == SceneValue::kString && name->text == className;
}

bool Lists(const SceneValue& pairs, const char* name)
{
    for (const SceneValue& pair : pairs.items)
    {
        const SceneValue* second = pair.Find("second");
        if (second != nullptr && second->kind == SceneValue::kString && second->text == name)
            return true;
    }
    return false;
}

// The given mapper's list of pairs, or a new mapper's; null when the given one is malformed, which
// the compiler then reports as it reads it.
SceneValue* MapperPairs(SceneValue& objects, int line)
{
    SceneValue* mapper = nullptr;
    for (SceneValue& entry : objects.items)
        if (entry.kind == SceneValue::kObject && IsClass(entry, "ScriptMapper"))
            mapper = &entry;
    if (mapper == nullptr)
    {
        SceneValue entry = MakeSceneRecord(line);
        entry.members.push_back(SceneMember{"class", MakeSceneString("ScriptMapper", line)});
        entry.members.push_back(SceneMember{"localID", MakeSceneInteger(kMapperLocalID, line)});
        objects.items.push_back(entry);
        mapper = &objects.items.back();
    }
    SceneValue* fields = FindOrAdd(*mapper, "fields", MakeSceneRecord(line));
    SceneValue* shaders = fields != nullptr ? FindOrAdd(*fields, "m_Shaders", MakeSceneRecord(line)) : nullptr;
    return shaders != nullptr ? FindOrAdd(*shaders, "m_ObjectToName", MakeSceneList(line)) : nullptr;
}

// The objects of "sharedassets0.assets", added when missing; null when the description's are malformed.
// The shaders are assets of their own file rather than of level 0, whose objects go and come again
// with each load of that level.
SceneValue* FirstSharedAssetObjects(SceneValue& root)
{
    SceneValue* sharedAssets = FindOrAdd(root, "sharedAssets", MakeSceneList(root.line));
    if (sharedAssets == nullptr)
        return nullptr;
    if (sharedAssets->items.empty())
        sharedAssets->items.push_back(MakeSceneRecord(sharedAssets->line));
    SceneValue& first = sharedAssets->items.front();
    return first.kind == SceneValue::kObject ? FindOrAdd(first, "objects", MakeSceneList(first.line)) : nullptr;
}

SceneValue ShaderEntry(const BuiltInShader& shader, int line)
{
    SceneValue fields = MakeSceneRecord(line);
    fields.members.push_back(SceneMember{"m_Name", MakeSceneString(shader.name, line)});
    fields.members.push_back(SceneMember{"m_Script", MakeSceneString(shader.text, line)});
    SceneValue entry = MakeSceneRecord(line);
    entry.members.push_back(SceneMember{"class", MakeSceneString("Shader", line)});
    entry.members.push_back(SceneMember{"id", MakeSceneString(shader.label, line)});
    entry.members.push_back(SceneMember{"localID", MakeSceneInteger(shader.localID, line)});
    entry.members.push_back(SceneMember{"fields", fields});
    return entry;
}

SceneValue MapperPair(const BuiltInShader& shader, int line)
{
    SceneValue reference = MakeSceneRecord(line);
    reference.members.push_back(SceneMember{"ref", MakeSceneString(shader.label, line)});
    SceneValue pair = MakeSceneRecord(line);
    pair.members.push_back(SceneMember{"first", reference});
    pair.members.push_back(SceneMember{"second", MakeSceneString(shader.name, line)});
    return pair;
}
}  // namespace builtinuishaders_detail

using namespace builtinuishaders_detail;

void AddBuiltInUIShaders(SceneValue& root)
{
    if (root.kind != SceneValue::kObject || Object::StringToClassID("Shader") < 0 ||
        Object::StringToClassID("ScriptMapper") < 0)
        return;
    SceneValue* mainData = FindOrAdd(root, "mainData", MakeSceneRecord(root.line));
    SceneValue* managers = mainData != nullptr ? FindOrAdd(*mainData, "objects", MakeSceneList(root.line)) : nullptr;
    SceneValue* assets = FirstSharedAssetObjects(root);
    if (managers == nullptr || assets == nullptr)
        return;
    const int line = managers->line;
    SceneValue* pairs = MapperPairs(*managers, line);
    if (pairs == nullptr)
        return;
    for (const BuiltInShader& shader : kShaders)
    {
        if (Lists(*pairs, shader.name))
            continue;
        pairs->items.push_back(MapperPair(shader, line));
        assets->items.push_back(ShaderEntry(shader, line));
    }
}
