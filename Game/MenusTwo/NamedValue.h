#pragma once
// NamedValue: one inline icon of the registry: the name written in texts, the atlas sprite it
// shows, its size relative to the font, the material its quad is drawn with, and the markup last
// built for it.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class NamedValue final : public managed::Object
{
    MANAGED_CLASS(NamedValue, managed::Object)
public:
    managed::Ref<managed::String> Name = managed::String::Empty();
    managed::Ref<managed::String> SpriteName = managed::String::Empty();
    float Scale = 1.0f;
    managed::Ref<ZelvoEngine::Material> Material;
    managed::Ref<managed::String> Markup;
};
}  // namespace Game
