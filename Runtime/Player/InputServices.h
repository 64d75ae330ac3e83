#pragma once
// What the frame and the quit path ask of the input manager (its axes, the end
// of its frame, the mouse position and the quit request). The input manager
// installs itself; while the slot is empty there is no input and no quit
// request.

class InputServices
{
public:
    virtual ~InputServices() = default;

    // Once per frame before the fixed steps.
    virtual void UpdateAxes() = 0;
    // Once per frame at its end: keys pressed and released this frame, mouse and scroll deltas.
    virtual void EndFrame() = 0;
    virtual void GetMousePosition(float& x, float& y) = 0;
    virtual void SetQuitRequested() = 0;
    virtual bool GetQuitRequested() = 0;
};

// Null uninstalls. Not owned.
void SetInputServices(InputServices* services);
InputServices* GetInputServices();
