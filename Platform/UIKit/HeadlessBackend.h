#pragma once
// The backend without a window system: the screen comes from the device
// profile, no native window exists, and SIGINT or SIGTERM ask the application
// to quit. Tests queue system events and script touch batches themselves and
// may run on virtual time, where waiting advances the clock instead of sleeping.
// A player may step the clock with its frames instead, so that what happens at
// a frame depends on the frame's number alone.
// Message boxes take scripted answers; text input is a switch tests read and
// whose events they queue.

#include <atomic>
#include <deque>
#include <mutex>

#include "Platform/UIKit/Backend.h"

namespace uikit
{
class HeadlessBackend : public Backend
{
public:
    struct Options
    {
        // 0: the display link fires as often as the loop asks.
        double refreshRate = 0.0;
        // Waiting never blocks: the clock moves to the deadline at once.
        bool virtualTime = false;
        // The clock moves by StepClockTo; a wait with a deadline moves it there at
        // once (nothing else would), a wait without one blocks until woken.
        bool steppedTime = false;
        // Signals are left to the process (tests that must not catch them).
        bool handleSignals = true;
    };

    HeadlessBackend();
    explicit HeadlessBackend(const Options& options);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool Start(std::string& error) override;
    void Stop() override;
    bool HasWindowSystem() const override { return false; }
    Size GetScreenSize() const override;
    double GetScreenScale() const override;
    double GetRefreshRate() const override { return m_Options.refreshRate; }
    bool OpenWindow(Size, const std::string&) override { return false; }
    void ResizeWindow(Size) override {}
    // No window to change: the frames keep their size.
    void SetWindowFullScreen(bool) override {}
    bool IsWindowFullScreen() const override { return false; }
    void CloseWindow() override {}
    NativeWindowHandle GetNativeWindow() const override { return NativeWindowHandle(); }
    double Now() const override;
    void WaitForEvents(double deadline, std::vector<BackendEvent>& events) override;
    void Wake() override;
    void SetScreenSaverEnabled(bool enabled) override { m_ScreenSaverEnabled = enabled; }
    void SetWindowTitle(const std::string& title) override { m_WindowTitle = title; }
    // The next scripted answer (-1 when none is left); the box is recorded.
    int ShowMessageBox(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons) override;
    void StartTextInput() override { m_TextInput = true; }
    void StopTextInput() override { m_TextInput = false; }
    bool IsTextInputActive() const override { return m_TextInput; }

    struct MessageBoxRecord
    {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    // The button index the next message box answers with.
    void QueueMessageBoxAnswer(int button);
    const std::vector<MessageBoxRecord>& GetShownMessageBoxes() const { return m_MessageBoxes; }
    const std::string& GetWindowTitle() const { return m_WindowTitle; }

    // With stepped or virtual time: the clock moves on to the time (never back).
    void StepClockTo(double now);

    // Any thread: the event arrives with the next wait.
    void QueueEvent(const BackendEvent& event);
    // Any thread: one touch batch, arriving with the next wait, stamped with the
    // clock now unless a timestamp (0 or more) is given.
    void InjectTouches(const std::vector<TouchInput>& touches, double timestamp = -1.0);
    bool IsScreenSaverEnabled() const { return m_ScreenSaverEnabled; }

private:
    bool TakeQueued(std::vector<BackendEvent>& events);
    void DrainWakeups();

    Options m_Options;
    int m_WakeFd = -1;
    bool m_SignalsInstalled = false;
    bool m_ScreenSaverEnabled = true;
    bool m_TextInput = false;
    std::string m_WindowTitle;
    std::deque<int> m_MessageBoxAnswers;
    std::vector<MessageBoxRecord> m_MessageBoxes;
    std::atomic<double> m_VirtualNow{0.0};
    std::mutex m_Mutex;
    std::vector<BackendEvent> m_Queued;
};
}  // namespace uikit
