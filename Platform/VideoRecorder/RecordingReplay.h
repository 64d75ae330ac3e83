#pragma once
// The last recording played over the whole game view while the game stands still: the video (the
// movie player's view, drawn by the shell's view presenter), a close control at the top right
// and, when asked, a line of what it shows. Without a recording it says there is none. The close
// control, the back key and the end of the video close it, and the game goes on. Every touch on
// it stays with it. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace uikit
{
class Button;
class View;
}  // namespace uikit

namespace mediaplayer
{
class MoviePlayer;
}

namespace videorecorder
{
// What the replay needs of the program that shows it.
struct ReplayHost
{
    // The view the replay covers (the game's root view); null: none to show it in.
    std::function<uikit::View*()> parent;
    // The game stands still while the replay shows (true), and goes on after it (false).
    std::function<void(bool held)> holdGame;
};

class RecordingReplay
{
public:
    explicit RecordingReplay(ReplayHost host);
    ~RecordingReplay();
    RecordingReplay(const RecordingReplay&) = delete;
    RecordingReplay& operator=(const RecordingReplay&) = delete;

    static constexpr const char* kNoRecordingText = "No recording yet: record a level first.";

    // Plays the video at the path; an empty path shows that there is no recording. `caption` is
    // shown along the bottom when not empty. Shown already, it starts again.
    void Show(const std::string& videoPath, const std::string& caption);
    bool IsShowing() const { return m_View != nullptr; }
    // The back key: true when it closed the replay.
    bool PressBack();
    void Close();

    // What shows, for tests: null while nothing shows (the player also when there is no video).
    uikit::View* GetView() const;
    mediaplayer::MoviePlayer* GetPlayer() const;
    uikit::Button* GetCloseButton() const;
    // The text shown (the caption, or that there is no recording).
    std::string GetText() const;

private:
    class ReplayView;
    void CloseLater();

    ReplayHost m_Host;
    std::unique_ptr<ReplayView> m_View;
    std::shared_ptr<bool> m_Alive;
};
}  // namespace videorecorder
