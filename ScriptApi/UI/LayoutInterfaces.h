#pragma once
// The contracts of the two layout passes. A layout element reports its sizes (a negative size is
// no opinion; the higher priority wins); a layout controller sizes rect transforms: a layout group
// its children, a self controller its own. A layout ignorer can take its object out of its group.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine::UI
{
class ILayoutElement
{
    MANAGED_INTERFACE(ILayoutElement)
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float get_minWidth() = 0;
    virtual float get_preferredWidth() = 0;
    virtual float get_flexibleWidth() = 0;
    virtual float get_minHeight() = 0;
    virtual float get_preferredHeight() = 0;
    virtual float get_flexibleHeight() = 0;
    virtual int32_t get_layoutPriority() = 0;
};

class ILayoutController
{
    MANAGED_INTERFACE(ILayoutController)
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public virtual ILayoutController
{
    MANAGED_INTERFACE(ILayoutGroup)
};

class ILayoutSelfController : public virtual ILayoutController
{
    MANAGED_INTERFACE(ILayoutSelfController)
};

class ILayoutIgnorer
{
    MANAGED_INTERFACE(ILayoutIgnorer)
    virtual bool get_ignoreLayout() = 0;
};
}  // namespace ZelvoEngine::UI
