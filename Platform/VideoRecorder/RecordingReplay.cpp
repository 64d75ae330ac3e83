/*
 * Covers the parent view with a modal view holding the movie player, a line of text and a close
 * button. Show replaces what is up. The end of playback and the button go through CloseLater,
 * which puts the closing off to a later turn of the main run loop, while the back key closes at
 * once. Destroying the ReplayView is what stops the video and takes it off the screen.
 */
#include "Platform/VideoRecorder/RecordingReplay.h"

#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/RunLoop.h"

namespace videorecorder
{
namespace
{
constexpr double kCloseSide = 64.0;
constexpr double kCloseMargin = 10.0;
constexpr double kTextHeight = 44.0;
}  // namespace

// The replay's views: the movie player's view under the text and the close control.
class RecordingReplay::ReplayView final : public uikit::View, private mediaplayer::MoviePlayerObserver
{
public:
    ReplayView(uikit::Rect bounds, const std::string& videoPath, const std::string& text, std::function<void()> ended)
        : uikit::View(bounds), m_Ended(std::move(ended))
    {
        SetBackgroundColor(uikit::Color::Black());
        // The replay keeps every touch from the game beneath it; its close control takes its own.
        SetModal(true);
        if (!videoPath.empty())
        {
            m_Player = std::make_unique<mediaplayer::MoviePlayer>("file://" + videoPath);
            m_Player->GetBackgroundView().SetBackgroundColor(uikit::Color::Black());
            m_Player->GetView().SetFrame(bounds);
            // The observer is set before playing starts, so an early finish is reported too.
            m_Player->SetObserver(this);
            m_Player->PrepareToPlay();
            m_Player->Play();
            AddSubview(&m_Player->GetView());
        }
        if (!text.empty())
        {
            // Without a video the line stands in the middle; under a video along its bottom.
            const double top = m_Player ? bounds.height - kTextHeight : (bounds.height - kTextHeight) / 2.0;
            // In a view 720 high the line starts at 676 over a video and at 338 without one.
            m_Text.SetFrame(uikit::Rect{0.0, top, bounds.width, kTextHeight});
            m_Text.SetText(text);
            m_Text.SetTextColor(uikit::Color::White());
            m_Text.SetTextAlignment(uikit::kTextAlignmentCenter);
            m_Text.SetFont(uikit::Font{"OpenSans", 22.0});
            m_Text.SetBackgroundColor(uikit::Color{0.0, 0.0, 0.0, m_Player ? 0.55 : 0.0});
            AddSubview(&m_Text);
        }
        // In a view 1280 wide this is x 1206. Added after the video and the text, so that it lies
        // above them.
        m_Close.SetFrame(uikit::Rect{bounds.width - kCloseSide - kCloseMargin, kCloseMargin, kCloseSide, kCloseSide});
        m_Close.SetTitle("x", uikit::kControlStateNormal);
        m_Close.SetTitleColor(uikit::Color::White(), uikit::kControlStateNormal);
        m_Close.GetTitleLabel().SetFont(uikit::Font{"OpenSans", 36.0});
        m_Close.SetBackgroundColor(uikit::Color{0.0, 0.0, 0.0, 0.6});
        m_Close.GetLayer().SetCornerRadius(kCloseSide / 2.0);
        m_Close.GetLayer().SetBorderWidth(2.0);
        m_Close.GetLayer().SetBorderColor(uikit::Color::White());
        AddSubview(&m_Close);
    }

    ~ReplayView() override
    {
        if (m_Player)
        {
            // Cleared before Stop, so that stopping cannot report a finish to a view being
            // destroyed.
            m_Player->SetObserver(nullptr);
            m_Player->Stop();
            m_Player->GetView().RemoveFromSuperview();
        }
        RemoveFromSuperview();
    }

    mediaplayer::MoviePlayer* Player() const { return m_Player.get(); }
    uikit::Button& CloseButton() { return m_Close; }
    const uikit::Label& Text() const { return m_Text; }

private:
    void PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason, const mediaplayer::PlaybackError*) override
    {
        // The reason is not looked at: a playback error closes the replay as the end does.
        if (m_Ended)
            m_Ended();
    }

    std::function<void()> m_Ended;
    std::unique_ptr<mediaplayer::MoviePlayer> m_Player;
    uikit::Label m_Text;
    uikit::Button m_Close;
};

RecordingReplay::RecordingReplay(ReplayParent parent) : m_Parent(std::move(parent)), m_Alive(std::make_shared<bool>(true)) {}

RecordingReplay::~RecordingReplay()
{
    *m_Alive = false;
    m_View.reset();
}

void RecordingReplay::Show(const std::string& videoPath, const std::string& caption, const std::string& noRecording)
{
    // The old view goes before the parent is asked for, so without a parent nothing is left
    // showing.
    m_View.reset();
    uikit::View* parent = m_Parent ? m_Parent() : nullptr;
    if (parent == nullptr)
        return;
    // With a video an empty caption stays empty, and no line is drawn.
    const std::string text = !videoPath.empty() ? caption : noRecording.empty() ? std::string(kNoRecordingText) : noRecording;
    m_View = std::make_unique<ReplayView>(parent->GetBounds(), videoPath, text, [this] { CloseLater(); });
    m_View->CloseButton().AddTarget(uikit::kControlEventTouchUpInside, [this] { CloseLater(); });
    parent->AddSubview(m_View.get());
}

// Not from inside the player's or the button's own call: the views go on the next turn.
void RecordingReplay::CloseLater()
{
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    // Without a run loop there is no later turn, so it closes at once.
    if (loop == nullptr)
    {
        Close();
        return;
    }
    // The replay may be gone when the task runs, so the flag is looked at before any member is
    // touched. The pointer shown is only compared, never dereferenced: a second close posted in
    // the same turn finds m_View null and does nothing.
    std::weak_ptr<bool> alive = m_Alive;
    uikit::View* shown = m_View.get();
    loop->Post([this, alive, shown] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living && m_View.get() == shown)
            Close();
    });
}

bool RecordingReplay::PressBack()
{
    if (!IsShowing())
        return false;
    // Not put off, so it must not be called from inside the views' own callbacks.
    Close();
    return true;
}

void RecordingReplay::Close()
{
    m_View.reset();
}

uikit::View* RecordingReplay::GetView() const { return m_View.get(); }

mediaplayer::MoviePlayer* RecordingReplay::GetPlayer() const { return m_View ? m_View->Player() : nullptr; }

uikit::Button* RecordingReplay::GetCloseButton() const { return m_View ? &m_View->CloseButton() : nullptr; }

std::string RecordingReplay::GetText() const { return m_View ? m_View->Text().GetText() : std::string(); }
}  // namespace videorecorder
