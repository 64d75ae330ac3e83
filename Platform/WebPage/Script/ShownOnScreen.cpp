/*
 * Requires a window, then walks from the view up through its superviews, where one hidden view is
 * enough for false.
 */
#include "Platform/WebPage/Script/ShownOnScreen.h"

#include "Platform/UIKit/View.h"

namespace webpage
{
bool ShownOnScreen(const uikit::View& view)
{
    if (view.GetWindow() == nullptr)
        return false;
    for (const uikit::View* at = &view; at != nullptr; at = at->GetSuperview())
        if (at->IsHidden())
            return false;
    return true;
}
}  // namespace webpage
