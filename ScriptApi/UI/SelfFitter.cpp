/*
 * Implements the enable, disable and resize steps once, reaching each fitter's own tracker, cache
 * and layout work through virtual calls.
 */
#include "ScriptApi/UI/SelfFitter.h"

#include "ScriptApi/UI/LayoutRebuilder.h"

namespace ZelvoEngine::UI
{
managed::Ref<RectTransform> SelfFitter::get_rectTransform()
{
    // A reference, so the lookup fills the fitter's own slot; with a copy it would be repeated on
    // every call.
    managed::Ref<RectTransform>& rect = RectCache();
    if (rect.IsNull())
        rect = managed::As<RectTransform>(get_transform());
    return rect;
}

void SelfFitter::OnEnable()
{
    UIBehaviour::OnEnable();
    MarkLayoutDirty();
}

void SelfFitter::OnDisable()
{
    GetTracker().Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void SelfFitter::OnRectTransformDimensionsChange() { MarkLayoutDirty(); }
}  // namespace ZelvoEngine::UI
