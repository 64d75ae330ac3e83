/*
 * Keeps a pair of engine objects together in one scriptable object, filled through Init and read
 * through the two getters.
 */
#pragma once
// ReferencePairAsset: a data asset holding two object references.
#include "ScriptApi/Core/ScriptableObject.h"

namespace Game
{
class ReferencePairAsset : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(ReferencePairAsset, ZelvoEngine::ScriptableObject)
public:
    managed::Ref<ZelvoEngine::Object> First;
    managed::Ref<ZelvoEngine::Object> Second;

    managed::Ref<ZelvoEngine::Object> get_First() { return First; }
    managed::Ref<ZelvoEngine::Object> get_Second() { return Second; }
    // Replaces both references at once; the by-value arguments are moved into the fields, and null
    // is accepted unchecked.
    void Init(managed::Ref<ZelvoEngine::Object> first, managed::Ref<ZelvoEngine::Object> second)
    {
        First = std::move(first);
        Second = std::move(second);
    }
};
}  // namespace Game
