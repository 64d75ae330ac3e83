#pragma once
// AtlasSpriteMesh: stand-in for the utility behaviours' atlas sprite mesh (the component itself comes
// with them): a sprite name and a rebuild. The rebuild shows the named sprite of the sprite atlas
// on the object's atlas sprite, when the object has one and the atlas knows the name.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AtlasSpriteMesh : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AtlasSpriteMesh, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> spriteName;

    void Refresh();
};
}  // namespace Game
