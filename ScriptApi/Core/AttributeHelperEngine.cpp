/*
 * Answers questions about a script class by walking from it through its base classes and reading
 * the attributes found at each step. The three queries share the same end test and the same
 * attribute read, but differ in which class wins: one prefers the most basic match, one gathers
 * from derived to base, and one stops at the first match. A null class simply gives an empty walk
 * or an early return.
 */
#include "ScriptApi/Core/AttributeHelperEngine.h"

#include <vector>

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/MonoBehaviour.h"

MANAGED_REGISTER(ZelvoEngine::AttributeHelperEngine, ZelvoEngine::kEngineImage, "ZelvoEngine", "AttributeHelperEngine")
{
    builder.Sealed();
    MANAGED_METHOD(GetParentTypeDisallowingMultipleInclusion);
    MANAGED_METHOD(GetRequiredComponents);
    MANAGED_METHOD(CheckIsEditorScript);
}

namespace ZelvoEngine
{
namespace
{
// The walk ends at null or at MonoBehaviour itself.
bool IsWalkEnd(managed::Object* type)
{
    // Compares type objects by address. The null test ends the walk for a chain that does not
    // contain MonoBehaviour.
    return type == nullptr || type == managed::TypeObjectOf<MonoBehaviour>();
}

// The false argument leaves out inherited attributes. With them, a base class's attribute would
// show up again on every class derived from it, naming the wrong class or listing its required
// types twice.
template <class A>
managed::Ref<managed::Array<managed::Ref<managed::Object>>> DeclaredAttributes(managed::Object* type)
{
    return managed::GetCustomAttributes(type, managed::TypeObjectOf<A>(), false);
}
}  // namespace

managed::Ref<managed::Object> AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(managed::Object* type)
{
    std::vector<managed::Object*> chain;
    // Collected from derived to base, then scanned backwards. With C derived from B derived from
    // A, and both A and C marked, the result is A.
    for (managed::Object* current = type; !IsWalkEnd(current); current = managed::GetBaseType(current))
        chain.push_back(current);
    // Most basic class first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (DeclaredAttributes<DisallowMultipleInclusionAttribute>(*it)->GetLength() > 0)
            return managed::Ref<managed::Object>(*it);
    return {};
}

managed::Ref<managed::Array<managed::Ref<managed::Object>>> AttributeHelperEngine::GetRequiredComponents(managed::Object* klass)
{
    if (klass == nullptr)
        return {};
    // Records that an attribute was seen, even one that names no types; list.size() could not tell
    // that case from having no attribute.
    bool listStarted = false;
    std::vector<managed::Ref<managed::Object>> list;
    for (managed::Object* current = klass; !IsWalkEnd(current); current = managed::GetBaseType(current))
    {
        auto attributes = DeclaredAttributes<RequiredComponentsAttribute>(current);
        for (const managed::Ref<managed::Object>& found : *attributes)
        {
            managed::Ref<RequiredComponentsAttribute> required = managed::Cast<RequiredComponentsAttribute>(found);
            const managed::Ref<managed::RuntimeType> types[] = {required->requiredType0, required->requiredType1,
                                                                required->requiredType2};
            // Applies only while no more derived class has contributed. A lone attribute (X, null,
            // null) on a direct child of MonoBehaviour returns [X, null, null], also when asked
            // through a subclass without attributes. If the subclass has its own attribute (Y,
            // null, null), the result is the compact [Y, X].
            if (!listStarted && attributes->GetLength() == 1 &&
                managed::GetBaseType(current) == managed::TypeObjectOf<MonoBehaviour>())
            {
                auto three = managed::Array<managed::Ref<managed::Object>>::New(3);
                for (int32_t i = 0; i < 3; ++i)
                    three->Data()[i] = types[i];
                return three;
            }
            listStarted = true;
            // Types are appended from derived to base, and one named twice stays twice.
            for (const managed::Ref<managed::RuntimeType>& type : types)
                if (!type.IsNull())
                    list.push_back(type);
        }
    }
    // Null means no attribute was found; attributes that name no types give an empty array on the
    // general path.
    if (!listStarted)
        return {};
    auto result = managed::Array<managed::Ref<managed::Object>>::New(static_cast<int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        result->Data()[i] = list[i];
    return result;
}

// Finding the attribute on a base class is enough, so subclasses of an editor script count as
// editor scripts.
bool AttributeHelperEngine::CheckIsEditorScript(managed::Object* klass)
{
    for (managed::Object* current = klass; !IsWalkEnd(current); current = managed::GetBaseType(current))
        if (DeclaredAttributes<EditorScriptAttribute>(current)->GetLength() > 0)
            return true;
    return false;
}
}  // namespace ZelvoEngine
