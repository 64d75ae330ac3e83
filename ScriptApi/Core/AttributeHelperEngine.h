#pragma once
// What the engine asks about a script class by name: the class that forbids a second instance on
// one game object, the components it needs, whether it runs in the editor. Each walk goes from
// the class towards MonoBehaviour (never examined) and reads only the attributes each class
// declares itself.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/RuntimeType.h"

namespace ZelvoEngine {

class AttributeHelperEngine final : public managed::Object {
    MANAGED_CLASS(AttributeHelperEngine, managed::Object)
public:
    using TypeArray = managed::Array<managed::Ref<managed::RuntimeType>>;

    // The most basic class of the chain that declares DisallowMultipleInclusionAttribute, or null.
    static managed::Ref<managed::Object> GetParentTypeDisallowingMultipleInclusion(managed::Object* type);
    // The required types of the chain's RequiredComponentsAttributes, nulls left out; a class right
    // below MonoBehaviour with exactly one attribute gives its three entries as they are.
    static managed::Ref<TypeArray> GetRequiredComponents(managed::Object* klass);
    static bool CheckIsEditorScript(managed::Object* klass);
};

}  // namespace ZelvoEngine
