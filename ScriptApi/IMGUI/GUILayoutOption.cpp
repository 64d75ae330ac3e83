/*
 * Pairs a kind code with an already boxed value and checks neither, so the caller must supply the
 * type that ApplyOptions later unboxes for that kind.
 */
#include "ScriptApi/IMGUI/GUILayoutOption.h"

namespace ZelvoEngine
{
managed::Ref<GUILayoutOption> GUILayoutOption::Create(int32_t kind, managed::Ref<managed::Object> value)
{
    managed::Ref<GUILayoutOption> option = managed::New<GUILayoutOption>();
    option->kind = kind;
    option->value = value;
    return option;
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUILayoutOption, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayoutOption")
{
    MANAGED_FIELD(kind);
    MANAGED_FIELD(value);
    MANAGED_METHOD(Create);
}
