#pragma once
// The walk over a transform's children. It keeps no list: every MoveNext reads childCount again,
// so children added or removed meanwhile shift what it returns.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/Transform.h"

namespace ZelvoEngine
{
class TransformChildEnumerator final : public managed::Object, public managed::Enumerator
{
    MANAGED_CLASS(TransformChildEnumerator, managed::Object)
public:
    TransformChildEnumerator() = default;
    explicit TransformChildEnumerator(managed::Ref<Transform> transform) : outer(std::move(transform)) {}

    managed::Ref<Transform> outer;
    int32_t currentIndex = -1;

    bool MoveNext() override;
    managed::Ref<managed::Object> get_Current() override;
    void Reset() override { currentIndex = -1; }
};
}  // namespace ZelvoEngine
