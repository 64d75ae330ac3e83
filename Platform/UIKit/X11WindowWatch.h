#pragma once
// The X11 window of ours that another client may destroy (a tool, a window manager's kill): once
// watched, X errors that name it as gone (BadWindow, BadDrawable) are no longer fatal, since SDL
// and EGL still name it until the close that its loss means has run, and the loss is remembered.
// Every other X error goes to the handler installed before. X error handlers are process-wide,
// so this is too; Watch and Stop run on the main thread, errors may arrive on any.

namespace uikit
{
namespace x11windowwatch
{
// Installs the handler, once. Before SDL starts: SDL puts its own in front and, when it quits,
// puts back the one it found, before it closes its X connections (whose last errors then still
// reach ours).
void Install();
// Watches this window from now on.
void Watch(unsigned long window);
// True once an error said the watched window is gone.
bool WindowLost();
// Puts the handler before ours back and watches nothing (after the X connection closed).
void Stop();
}  // namespace x11windowwatch
}  // namespace uikit
