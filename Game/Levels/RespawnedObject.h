#pragma once
// RespawnedObject: marks a level object that the director keeps as an inactive original and clones
// afresh at every reset. No fields.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RespawnedObject : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RespawnedObject, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
