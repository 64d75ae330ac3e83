#pragma once
// Whether a view that shows a page is on the screen: in a window, and neither
// it nor a view it lies in hidden. A view faded out still counts: a fade is on
// its way in or out, and what its page is told meanwhile must not wait.

namespace uikit
{
class View;
}

namespace webpage
{
bool ShownOnScreen(const uikit::View& view);
}  // namespace webpage
