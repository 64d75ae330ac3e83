#include "ScriptApi/Core/AttributeHelperEngine.h"

#include <vector>

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/MonoBehaviour.h"

MANAGED_REGISTER(ZelvoEngine::AttributeHelperEngine, kEngineAssemblyName, "ZelvoEngine", "AttributeHelperEngine")
{
    builder.Sealed();
    MANAGED_METHOD(GetParentTypeDisallowingMultipleInclusion);
    MANAGED_METHOD(GetRequiredComponents);
    MANAGED_METHOD(CheckIsEditorScript);
}

namespace ZelvoEngine {

namespace {
bool IsWalkEnd(managed::Object* type) {
    return type == nullptr || type == managed::TypeObjectOf<MonoBehaviour>();
}

template <class AttributeClass>
managed::Ref<managed::Array<managed::Ref<managed::Object>>> DeclaredAttributes(managed::Object* type) {
    return managed::GetCustomAttributes(type, managed::TypeObjectOf<AttributeClass>(), false);
}
}  // namespace

managed::Ref<managed::Object> AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(managed::Object* type) {
    std::vector<managed::Object*> chain;
    for (managed::Object* current = type; !IsWalkEnd(current); current = managed::GetBaseType(current))
        chain.push_back(current);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (DeclaredAttributes<DisallowMultipleInclusionAttribute>(*it)->GetLength() > 0)
            return managed::Ref<managed::Object>(*it);
    return {};
}

managed::Ref<AttributeHelperEngine::TypeArray> AttributeHelperEngine::GetRequiredComponents(managed::Object* klass) {
    bool listStarted = false;
    std::vector<managed::Ref<managed::RuntimeType>> list;
    for (managed::Object* current = klass; !IsWalkEnd(current); current = managed::GetBaseType(current)) {
        auto attributes = DeclaredAttributes<RequiredComponentsAttribute>(current);
        for (int32_t i = 0; i < attributes->GetLength(); ++i) {
            auto attribute = managed::Cast<RequiredComponentsAttribute>((*attributes)[i]);
            if (!listStarted && attributes->GetLength() == 1 &&
                managed::GetBaseType(current) == managed::TypeObjectOf<MonoBehaviour>()) {
                auto types = TypeArray::New(3);
                (*types)[0] = attribute->requiredType0;
                (*types)[1] = attribute->requiredType1;
                (*types)[2] = attribute->requiredType2;
                return types;
            }
            listStarted = true;
            for (const auto* required : {&attribute->requiredType0, &attribute->requiredType1, &attribute->requiredType2})
                if (!required->IsNull()) list.push_back(*required);
        }
    }
    if (!listStarted) return {};
    auto types = TypeArray::New(static_cast<int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) (*types)[static_cast<int32_t>(i)] = list[i];
    return types;
}

bool AttributeHelperEngine::CheckIsEditorScript(managed::Object* klass) {
    for (managed::Object* current = klass; !IsWalkEnd(current); current = managed::GetBaseType(current))
        if (DeclaredAttributes<EditorScriptAttribute>(current)->GetLength() > 0) return true;
    return false;
}

}  // namespace ZelvoEngine
