#pragma once
// The last recording played over the whole game view: the video (the movie player's view, drawn by
// the shell's view presenter), a close control at the top right and, when asked, a line of what
// it shows. Without a recording it says there is none. Every touch on it stays with it, so the
// game beneath answers none until the close control, the back key or the end of the video closes
// it. Main thread.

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
// The view the replay covers (the game's root view); null: none to show it in.
typedef std::function<uikit::View*()> ReplayParent;

class RecordingReplay
{
public:
    explicit RecordingReplay(ReplayParent parent);
    ~RecordingReplay();
    RecordingReplay(const RecordingReplay&) = delete;
    RecordingReplay& operator=(const RecordingReplay&) = delete;

    static constexpr const char* kNoRecordingText = "No recording yet: record a level first.";

    // Plays the video at the path; an empty path shows that there is no recording, in the words
    // given (kNoRecordingText when empty). `caption` is shown along the bottom when not empty.
    // Shown already, it starts again.
    void Show(const std::string& videoPath, const std::string& caption, const std::string& noRecording = std::string());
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

    ReplayParent m_Parent;
    std::unique_ptr<ReplayView> m_View;
    std::shared_ptr<bool> m_Alive;
};
}  // namespace videorecorder
