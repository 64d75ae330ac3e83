#pragma once
// EpisodeSetButton (the level-set page's EpisodeButton): the button of one set of the page. It
// shows the set's collected and total counts and, when pressed, sends the page's selection message
// with its key.
#include "Game/MenusTwo/EpisodeSelection.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class EpisodeSetButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeSetButton, ZelvoEngine::MonoBehaviour)
public:
    // The plate moved beside the button so that it does not scale with it, and the lock marker.
    static constexpr const char* kPlateChild = "Plate";
    static constexpr const char* kLockChild = "Lock";
    static constexpr const char* kCountSeparator = "/";

    managed::Ref<managed::String> Key;
    managed::Ref<EpisodeSelection> Selection;
    managed::Ref<ZelvoEngine::TextMesh> CountLabel;
    managed::Ref<ZelvoEngine::Transform> Plate;

    void Start();
    void ShowProgress();

    // collected, the separator and total.
    static managed::Ref<managed::String> CountText(int32_t collected, int32_t total);
    // The game data's episode catalogue; null without game data or catalogue.
    static managed::Ref<EpisodeCatalog> RegistryCatalog();
    // The page's selection message with the key on the widget of the button's object.
    static void BindToSelection(ZelvoEngine::Component* button, const managed::Ref<EpisodeSelection>& selection,
                                const managed::Ref<managed::String>& key);
};
}  // namespace Game
