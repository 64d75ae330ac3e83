#pragma once
// LegendOrderComparer: orders the part legend's icons by the order of their part indicators; an
// icon without one takes the default order.
#include "Platform/Managed/IComparer.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class LegendOrderComparer final : public managed::Object, public managed::IComparer<managed::Ref<ZelvoEngine::GameObject>>
{
    MANAGED_CLASS(LegendOrderComparer, managed::Object)
public:
    float defaultOrder = 0;

    LegendOrderComparer() = default;
    explicit LegendOrderComparer(float order) : defaultOrder(order) {}
    int32_t Compare(managed::Ref<ZelvoEngine::GameObject> a, managed::Ref<ZelvoEngine::GameObject> b) override;

private:
    float OrderOf(const managed::Ref<ZelvoEngine::GameObject>& icon) const;
};
}  // namespace Game
