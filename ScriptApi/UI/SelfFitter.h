#pragma once
// What the aspect ratio fitter and the content size fitter do alike as layout self controllers: they
// lay themselves out again when enabled or resized, and when disabled stop driving their rect and
// ask its layout to be rebuilt. Script code never sees this class: each fitter registers
// UIBehaviour as its parent and these overrides among its own methods, so the registered classes
// are what they were.
#include "Platform/Managed/Ref.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class SelfFitter : public UIBehaviour, public ILayoutSelfController
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // Lays the rect out again, at once or through the layout rebuilder, while active.
    virtual void MarkLayoutDirty() = 0;

protected:
    // This object's rect transform, looked up once.
    managed::Ref<RectTransform> get_rectTransform();
    virtual DrivenRectTracker& GetTracker() = 0;
    // Where the fitter keeps its rect transform once looked up.
    virtual managed::Ref<RectTransform>& RectCache() = 0;
};
}  // namespace ZelvoEngine::UI
