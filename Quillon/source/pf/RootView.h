#pragma once
// The application's key window and its root view controller, over which the
// platform services present their views. Null outside a running application
// or before it has a key window. Main thread.

namespace uikit
{
class View;
class ViewController;
class Window;
}

namespace pf {

uikit::Window* keyWindow();
uikit::ViewController* rootViewController();
// The root view controller's view.
uikit::View* rootView();

}
