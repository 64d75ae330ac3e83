#pragma once
// ResultSharing: one post through the client's sharing dialog over the game's view, to the social
// network the bundle sets up (Facebook's stand-in, registered with the process's social service
// first). The dialog is the platform's view, which lays itself out, takes its touches and is drawn
// over the game; the places read here (window points) say where its parts lie. Main thread.
#include <memory>
#include <string>

namespace svc
{
class SocialSharingView;
}

namespace Game
{
struct SharingPlace
{
    double x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    double CentreX() const { return x + width / 2; }
    double CentreY() const { return y + height / 2; }
};

class ResultSharing
{
public:
    enum Banner
    {
        kNoBanner = 0,
        kSharedBanner = 1,
        kFailedBanner = 2,
    };

    ResultSharing(const std::string& title, const std::string& text);
    ~ResultSharing();
    ResultSharing(const ResultSharing&) = delete;
    ResultSharing& operator=(const ResultSharing&) = delete;

    // The dialog lies over the game's view and takes every touch.
    bool IsUp() const;
    // Its backdrop dims the game (not while it slides away).
    bool IsDimming() const;
    // Closed, or every chosen network has answered: nothing more comes and the owner may let it go.
    bool IsFinished() const { return *m_Finished; }

    // The whole screen (never shown: the parts' places are within it).
    static SharingPlace Screen();
    // The dialog's board, the network's toggle (its first network), the send and close buttons.
    SharingPlace Board() const;
    SharingPlace Network() const;
    bool NetworkSelected() const;
    SharingPlace Send() const;
    SharingPlace Close() const;
    // As a tap on the close button: the dialog slides away and posts nothing (nothing once it goes).
    void Cancel();

    // The newest result banner that is up (it outlives the dialog), and its place.
    static Banner ShownBanner(SharingPlace& place);

private:
    std::unique_ptr<svc::SocialSharingView> m_View;
    std::shared_ptr<bool> m_Finished = std::make_shared<bool>(false);
};
}  // namespace Game
