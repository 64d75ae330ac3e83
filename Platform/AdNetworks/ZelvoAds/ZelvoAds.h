#pragma once
// Our own video ads network as its callers see it: one shared SDK object,
// started once per process with a game id, with one delegate that hears of
// fetches and of the ad it plays. Callbacks arrive on the main run loop.
// The control functions are for tests: the fill, the latency, refused
// shows, and how a playing ad ends.

#include <string>

namespace uikit
{
class ViewController;
}

namespace zelvoads
{
class Delegate
{
public:
    virtual void OnFetchCompleted() = 0;
    virtual void OnFetchFailed() = 0;
    virtual void OnVideoCompleted(bool skipped) = 0;
    virtual void OnWillShow() = 0;
    virtual void OnWillHide() = 0;
    virtual void OnDidHide() = 0;

protected:
    ~Delegate() = default;
};

class Sdk
{
public:
    static Sdk& SharedInstance();

    // Not owned; the delegate stays until Reset.
    void SetDelegate(Delegate* delegate);
    // Only the first start counts; it fetches ads.
    void Start(const std::string& gameId);
    bool CanShowAds() const;
    void SetZone(const std::string& zone);
    void SetViewController(uikit::ViewController* controller);
    // False when no ad can be shown now or the network refuses.
    bool Show();
    // Ends the playing ad unseen to its end.
    void Hide();
};

namespace control
{
struct Record
{
    int startCount = 0;
    std::string gameId;
    int showCount = 0;
    std::string zone;
    uikit::ViewController* viewController = nullptr;
};

// Forgets the start, the delegate, the fill and the playing ad.
void Reset();
const Record& GetRecord();
// Seconds of the main run loop's clock before each answer.
void SetLatency(double seconds);
// Whether the network has ads; once started, a change is fetched and
// reported, or, while an ad plays, taken in silently when it ends.
void SetFill(bool filled);
// Shows are refused though ads are there.
void SetRefuseShows(bool refuse);
bool IsPlaying();
// The playing ad ends, seen to its end or skipped.
void FinishAd(bool skipped);
}  // namespace control
}  // namespace zelvoads
