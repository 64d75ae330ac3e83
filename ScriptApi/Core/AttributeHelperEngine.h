#pragma once
// What the engine asks about a script class, by name: which class of its chain forbids a second
// instance on one game object, which components it needs, and whether it runs in the editor. The
// walks look at attributes declared on each class itself and stop at MonoBehaviour, which is never
// examined. `type` and `klass` are System.Type objects.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
class AttributeHelperEngine final : public managed::Object
{
    MANAGED_CLASS(AttributeHelperEngine, managed::Object)
public:
    // The most basic class of the chain that declares DisallowMultipleInclusionAttribute, or null.
    static managed::Ref<managed::Object> GetParentTypeDisallowingMultipleInclusion(managed::Object* type);
    // The required types: three entries (empty ones included) for the one attribute of a class
    // derived directly from MonoBehaviour; otherwise the non-empty ones of every attribute, or null.
    static managed::Ref<managed::Array<managed::Ref<managed::Object>>> GetRequiredComponents(managed::Object* klass);
    static bool CheckIsEditorScript(managed::Object* klass);
};
}  // namespace ZelvoEngine
