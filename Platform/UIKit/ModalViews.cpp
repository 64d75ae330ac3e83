#include "Platform/UIKit/ModalViews.h"

#include <algorithm>
#include <vector>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
namespace
{
bool Shows(const View& view) { return !view.IsHidden() && view.GetAlpha() >= View::kHitTestMinimumAlpha; }

// Depth first in drawing order: the last modal view met is the frontmost.
void FindFrontmost(View& view, View*& found)
{
    if (!Shows(view))
        return;
    if (view.IsModal())
        found = &view;
    // By index: nothing here changes the tree.
    const std::vector<View*>& subviews = view.GetSubviews();
    for (size_t i = 0; i < subviews.size(); ++i)
        FindFrontmost(*subviews[i], found);
}

// The views from the root down to the view.
std::vector<const View*> PathTo(const View& view)
{
    std::vector<const View*> path;
    for (const View* current = &view; current != nullptr; current = current->GetSuperview())
        path.push_back(current);
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a is drawn after b, neither holding the other: below the views both lie in, a's branch
// comes later among the subviews.
bool IsInFrontOf(const View& a, const View& b)
{
    const std::vector<const View*> pathA = PathTo(a);
    const std::vector<const View*> pathB = PathTo(b);
    size_t shared = 0;
    while (shared < pathA.size() && shared < pathB.size() && pathA[shared] == pathB[shared])
        ++shared;
    if (shared == 0 || shared == pathA.size() || shared == pathB.size())
        return false;
    const std::vector<View*>& siblings = pathA[shared - 1]->GetSubviews();
    const auto indexOf = [&](const View* view) { return std::find(siblings.begin(), siblings.end(), view) - siblings.begin(); };
    return indexOf(pathA[shared]) > indexOf(pathB[shared]);
}
}  // namespace

View* FindTopmostModalView(View& root)
{
    View* found = nullptr;
    FindFrontmost(root, found);
    return found;
}

View* HitTestForTouch(View& root, Point point)
{
    View* hit = root.HitTest(point);
    if (hit == nullptr)
        return nullptr;
    View* modal = FindTopmostModalView(root);
    if (modal == nullptr || hit->IsDescendantOf(modal) || IsInFrontOf(*hit, *modal))
        return hit;
    return modal;
}

bool KeyWindowShowsModalView()
{
    Application* application = Application::Shared();
    Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    return window != nullptr && Shows(*window) && FindTopmostModalView(*window) != nullptr;
}
}  // namespace uikit
