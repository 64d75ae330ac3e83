#pragma once
// What the frame, level loading, start-up and shut-down ask of the text and
// immediate-mode GUI subsystem. It installs one implementation; while the slot
// is empty every call is skipped and the GUI never uses the mouse.

class Object;

class GUIServices
{
public:
    virtual ~GUIServices() = default;

    virtual void CreateGUIManager() = 0;
    virtual void DestroyGUIManager() = 0;
    // Feeds the frame's queued input events to the GUI; true when it used the mouse.
    virtual bool DoGUIPass() = 0;
    virtual void Repaint() = 0;
    // Empties the GUI event queue at the end of the frame.
    virtual void ClearEventQueue() = 0;
    // Advances the font frame counter at the end of the frame: glyphs record when they were used.
    virtual void AdvanceFontFrame() = 0;
    virtual void FreeGUIStates() = 0;
    // Frees the GUI state objects unused for more than 5 frames.
    virtual void FreeStaleGUIStates() = 0;
    // Null selects the built-in font.
    virtual void SetDefaultGUIFont(Object* font) = 0;
    // The text-mesh cache: aged once per frame, emptied after every level load.
    virtual void CollectUnusedTextMeshes() = 0;
    virtual void ClearTextMeshCache() = 0;
};

// Null uninstalls. Not owned.
void SetGUIServices(GUIServices* services);
GUIServices* GetGUIServices();
