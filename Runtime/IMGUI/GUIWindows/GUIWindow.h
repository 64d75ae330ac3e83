#pragma once
// One floating GUI window and the windows of the GUI as a whole. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Utilities/ControlIDList.h"

class GUIStyle;

struct GUIWindow
{
    int32_t id = 0;
    ControlIDList controlIDList;
    Rectf rect;
    // -1 when made or brought to the front; the index in the order after every sort.
    int32_t depth = -1;
    GUIContent title;
    // Shown by a call of this frame; cleared at the start of each layout pass.
    bool used = false;
    // Moved by layout: the next call keeps the stored rectangle.
    bool moved = false;
    bool forceRect = false;
    // Handles that keep the script-level function, skin and style alive; 0 when released.
    uint32_t function = 0;
    uint32_t skin = 0;
    uint32_t style = 0;
    // The native record of that style, valid while its handle lives.
    const GUIStyle* nativeStyle = nullptr;
    // The GUI state when the window was shown.
    ColorRGBA color, backgroundColor, contentColor;
    int32_t enabled = 1;
    Matrix4x4f matrix;

    void ReleaseHandles();
};

struct GUIWindowState
{
    GUIWindowState() = default;
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    // Front first; the modal window is not in it.
    std::vector<GUIWindow*> windows;
    int32_t focusedWindow = -1;
    bool layersChanged = false;
    GUIWindow* currentWindow = nullptr;
    GUIWindow* modalWindow = nullptr;

    // The windows in the order, then the modal window; null when none has the ID.
    GUIWindow* Find(int32_t id) const;
    void Sort();
    void ReleaseHandles();
};
