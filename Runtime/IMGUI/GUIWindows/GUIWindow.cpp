/*
 * Keeps the GUI's windows in order and frees them with their script handles. GUIWindowState owns
 * the listed windows and the modal one.
 */
#include "Runtime/IMGUI/GUIWindows/GUIWindow.h"

#include <algorithm>

#include "Runtime/Mono/ScriptingWrappers.h"

void GUIWindow::ReleaseHandles()
{
    ScriptingGCHandleFree(function);
    ScriptingGCHandleFree(skin);
    ScriptingGCHandleFree(style);
    // Zeroed so that releasing again cannot free the same handle twice; the style pointer goes
    // with the handle that kept it alive.
    function = skin = style = 0;
    nativeStyle = nullptr;
}

GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : windows)
    {
        window->ReleaseHandles();
        delete window;
    }
    if (modalWindow != nullptr)
    {
        modalWindow->ReleaseHandles();
        delete modalWindow;
    }
}

GUIWindow* GUIWindowState::Find(int32_t id) const
{
    for (GUIWindow* window : windows)
        if (window->id == id)
            return window;
    return modalWindow != nullptr && modalWindow->id == id ? modalWindow : nullptr;
}

void GUIWindowState::Sort()
{
    // Depth -1 sorts ahead of all numbered windows: depths 0, 1, -1 put the third window first,
    // and renumbering makes it 0.
    std::sort(windows.begin(), windows.end(), [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t index = 0; index < windows.size(); ++index)
        windows[index]->depth = static_cast<int32_t>(index);
    layersChanged = false;
}

void GUIWindowState::ReleaseHandles()
{
    for (GUIWindow* window : windows)
        window->ReleaseHandles();
    if (modalWindow != nullptr)
        modalWindow->ReleaseHandles();
}
