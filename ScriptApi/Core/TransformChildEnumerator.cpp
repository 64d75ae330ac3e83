#include "ScriptApi/Core/TransformChildEnumerator.h"

MANAGED_REGISTER(ZelvoEngine::TransformChildEnumerator, ZelvoEngine::kEngineImage, "ZelvoEngine",
                 "TransformChildEnumerator")
{
    builder.Sealed().template Implements<managed::Enumerator>();
    MANAGED_FIELD(outer).Private();
    MANAGED_FIELD(currentIndex).Private();
    MANAGED_METHOD(MoveNext);
    MANAGED_METHOD(get_Current);
    MANAGED_METHOD(Reset);
}

namespace ZelvoEngine
{
bool TransformChildEnumerator::MoveNext()
{
    int32_t childCount = outer->get_childCount();
    ++currentIndex;
    return currentIndex < childCount;
}

managed::Ref<managed::Object> TransformChildEnumerator::get_Current() { return outer->GetChild(currentIndex); }
}  // namespace ZelvoEngine
