#pragma once
// An X server of a test's own: Xvfb on a display number it picks itself, so tests can run a
// program in a real window beside other tests; and what another client (a tool, a window
// manager) does to the windows on it. The server stops with the object.

#include <memory>
#include <string>

#include "TestSupport/ProgramRun.h"

namespace testsupport {

class VirtualDisplay {
public:
    // Starts the server, its log in the folder; Name() is empty when it could not start.
    explicit VirtualDisplay(const std::string& folder);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for a program's DISPLAY.
    const std::string& Name() const { return m_Name; }
    // The first top-level window with a title, once one is there; 0 after the timeout.
    unsigned long WaitForTitledWindow(double timeoutSeconds);
    // Destroys the window as another client would (an X DestroyWindow request); false when the
    // request could not be made.
    bool DestroyWindow(unsigned long window);
    // The mouse's left button goes down at the window point (x, y), the pointer moved there first,
    // or comes up there: the events sent to the window as a pointer's; false when they could not be.
    bool PressButton(unsigned long window, int x, int y);
    bool ReleaseButton(unsigned long window, int x, int y);
    // The key of the X key name ("a", "Return", "BackSpace") pressed and released over the window:
    // the events sent to it as a keyboard's; false when they could not be.
    bool TypeKey(unsigned long window, const std::string& keyName);
    // The window's size as the X server has it; false when it cannot be read.
    bool WindowSize(unsigned long window, int& width, int& height);

private:
    std::unique_ptr<StartedProgram> m_Server;
    std::string m_Name;
    // The X connection of the test's own (an X11 Display).
    void* m_Connection = nullptr;
};

}
