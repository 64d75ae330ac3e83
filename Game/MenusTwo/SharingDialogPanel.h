#pragma once
// SharingDialogPanel: the results screen's share button and the drawing of the sharing dialog it
// opens. With the cloud services the button shows in the results' button row (offline it goes);
// pressed, it opens the client's sharing dialog with the level's result as the post's text. The
// dialog itself lives in the platform's view tree, which lays it out and takes the touches while it
// is up; this panel draws it in the game's look where it lies: the dimmed backdrop, the framed
// board with its words, the network toggle (lit once signed in), the send button (there once a
// network is chosen) and the close button, and the result banner over the top of the screen while
// it is up. While the dialog is up it takes the keys from the results screen, and the back key
// closes it as its close button does. The panel's origin is the centre of the screen; UnitsHigh is the screen's height in
// its units.
#include <memory>

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class ResultSharing;
struct SharingPlace;

class SharingDialogPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SharingDialogPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPostKey = "share.post";
    static constexpr int32_t kBackKey = 27;
    // A level's name as the player knows it: {0} its label in its episode or set.
    static constexpr const char* kLevelNameKey = "level.name";
    // The child of each banner face that is stretched to the banner's size (its words are not).
    static constexpr const char* kStripName = "Strip";

    managed::Ref<ZelvoEngine::GameObject> ShareButton;
    managed::Ref<ZelvoEngine::GameObject> Backdrop;
    managed::Ref<ZelvoEngine::GameObject> Board;
    managed::Ref<ZelvoEngine::TextMesh> PostText;
    managed::Ref<ZelvoEngine::GameObject> Network;
    managed::Ref<ZelvoEngine::GameObject> NetworkOn;
    managed::Ref<ZelvoEngine::GameObject> NetworkOff;
    managed::Ref<ZelvoEngine::GameObject> Send;
    managed::Ref<ZelvoEngine::GameObject> Close;
    managed::Ref<ZelvoEngine::GameObject> Banner;
    managed::Ref<ZelvoEngine::GameObject> BannerShared;
    managed::Ref<ZelvoEngine::GameObject> BannerFailed;
    float UnitsHigh = 10;
    // The post's authored character size, taken when the first post is written.
    float postCharacterSize = 0;

    void Start();
    void Update();
    void OnDisable();
    void OnDestroy();
    void OnKey(int32_t code);
    // The share button's message: the dialog for this run's result; nothing while one is open.
    void Open();
    // The post into the board's text, at the size its text asks for in the language (null: the
    // current one).
    void WritePost(managed::Ref<managed::String> post, managed::Ref<managed::String> code = nullptr);
    // The post: the localised sentence with the level's name and time in its {0} and {1}, the time
    // as the results screen shows it.
    static managed::Ref<managed::String> PostFor(managed::Ref<managed::String> level, float seconds,
                                                 managed::Ref<managed::String> code = nullptr);
    // The played level's shown name ("Level 1"); a level played outside an episode or a set is
    // known by its own name.
    static managed::Ref<managed::String> ShownLevelName(managed::Ref<managed::String> code = nullptr);

private:
    void Draw();
    void DrawBanner();
    void TakeKeys(bool take);
    // Shows the part at the place's centre (window points), or hides it.
    void Place(const managed::Ref<ZelvoEngine::GameObject>& part, const SharingPlace& place);

    std::unique_ptr<ResultSharing> m_Sharing;
    bool m_KeysTaken = false;
};
}  // namespace Game
