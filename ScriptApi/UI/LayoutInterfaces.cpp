/*
 * Registers the layout interfaces with the managed type system, under the namespace and names by
 * which managed code finds them. The element, controller and ignorer interfaces list their
 * methods, while the two derived controller interfaces only record their base.
 */
#include "ScriptApi/UI/LayoutInterfaces.h"

MANAGED_REGISTER(ZelvoEngine::UI::ILayoutElement, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ILayoutElement")
{
    MANAGED_METHOD(CalculateLayoutInputHorizontal);
    MANAGED_METHOD(CalculateLayoutInputVertical);
    MANAGED_METHOD(get_minWidth);
    MANAGED_METHOD(get_preferredWidth);
    MANAGED_METHOD(get_flexibleWidth);
    MANAGED_METHOD(get_minHeight);
    MANAGED_METHOD(get_preferredHeight);
    MANAGED_METHOD(get_flexibleHeight);
    MANAGED_METHOD(get_layoutPriority);
}

MANAGED_REGISTER(ZelvoEngine::UI::ILayoutController, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ILayoutController")
{
    MANAGED_METHOD(SetLayoutHorizontal);
    MANAGED_METHOD(SetLayoutVertical);
}

MANAGED_REGISTER(ZelvoEngine::UI::ILayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ILayoutGroup")
{
    // Implements is what lets a layout group be recognised as a layout controller; the interface
    // adds no methods of its own.
    builder.template Implements<ZelvoEngine::UI::ILayoutController>();
}

MANAGED_REGISTER(ZelvoEngine::UI::ILayoutSelfController, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ILayoutSelfController")
{
    builder.template Implements<ZelvoEngine::UI::ILayoutController>();
}

MANAGED_REGISTER(ZelvoEngine::UI::ILayoutIgnorer, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ILayoutIgnorer")
{
    MANAGED_METHOD(get_ignoreLayout);
}
