#pragma once
// LocalizedFormatLabel: a text mesh that shows a composite format of an argument and a localised
// word.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class LocalizedFormatLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LocalizedFormatLabel, ZelvoEngine::MonoBehaviour)
public:
    using Arguments = managed::Array<managed::Ref<managed::String>>;

    managed::Ref<ZelvoEngine::TextMesh> Mesh;
    managed::Ref<managed::String> Key = managed::String::Empty();
    // {0} the first argument, {1} the key's text.
    managed::Ref<managed::String> Format = managed::String::Empty();
    managed::Ref<Arguments> Args;

    void Awake();
    void Setup(managed::Ref<managed::String> format, managed::Ref<managed::String> key, managed::Ref<Arguments> args);
    // Nothing without a mesh or arguments. A null-reference error without a localisation manager.
    void Refresh();
};
}  // namespace Game
