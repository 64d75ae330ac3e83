#pragma once
// Which view of a tree takes a touch when modal views show (View::SetModal): the topmost modal
// view that shows keeps everything behind it, so a touch that lands on a view behind it, or on
// none, is its own; views in front of it take their touches as always. While the key window
// shows a modal view the game under the views gets no key either. Main thread.

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

// The frontmost modal view of the tree that shows (neither it nor a view above it is hidden or
// faded out of sight); null when none does.
View* FindTopmostModalView(View& root);
// The view a touch at the point (in the root's coordinates) goes to: the frontmost view under it
// (View::HitTest), unless that one lies behind the topmost modal view, which then takes it; null
// where the root takes no touch at all.
View* HitTestForTouch(View& root, Point point);
// Whether the application's key window shows a modal view.
bool KeyWindowShowsModalView();
}  // namespace uikit
