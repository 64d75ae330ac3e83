#pragma once
// SharingDialogPanel: the results screen's share button and the sharing dialog it opens. With the
// cloud services the button shows in the results' button row (offline it goes); pressed, it opens
// the client's sharing dialog with the level's result as the post's text. The dialog and its result
// banner are the platform's views, which lay themselves out, take the touches and the back key,
// and are drawn over the game; while the dialog is up it takes the keys from the results screen.
#include <memory>

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ResultSharing;

class SharingDialogPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SharingDialogPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPostKey = "share.post";
    static constexpr int32_t kBackKey = 27;
    // A level's name as the player knows it: {0} its label in its episode or set.
    static constexpr const char* kLevelNameKey = "level.name";

    managed::Ref<ZelvoEngine::GameObject> ShareButton;

    void Start();
    void Update();
    void OnDisable();
    void OnDestroy();
    void OnKey(int32_t code);
    // The share button's message: the dialog for this run's result; nothing while one is open.
    void Open();
    // The post: the localised sentence with the level's name and time in its {0} and {1}, the time
    // as the results screen shows it.
    static managed::Ref<managed::String> PostFor(managed::Ref<managed::String> level, float seconds,
                                                 managed::Ref<managed::String> code = nullptr);
    // The played level's shown name ("Level 1"); a level played outside an episode or a set is
    // known by its own name.
    static managed::Ref<managed::String> ShownLevelName(managed::Ref<managed::String> code = nullptr);

private:
    void TakeKeys(bool take);

    std::unique_ptr<ResultSharing> m_Sharing;
    bool m_KeysTaken = false;
};
}  // namespace Game
