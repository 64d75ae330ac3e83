#pragma once
// InfoPanel: the main menu's information panel: its link buttons and the layout of its two lower
// buttons, which move together to stay centred when the third one is hidden (in the large layout of
// the configuration, for one language, or with the progressive unlock on). A button may also show a
// page of the panel's own over it (the support page), which closes itself.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class InfoPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(InfoPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kFirstButton = "FirstButton";
    static constexpr const char* kSecondButton = "SecondButton";
    static constexpr const char* kThirdButton = "ThirdButton";
    static constexpr const char* kExtraButtons[3] = {"ExtraButtonA", "ExtraButtonB", "ExtraButtonC"};
    static constexpr const char* kLargeLayoutChild = "Content";
    static constexpr const char* kCloseClip = "InfoPanelClose";
    // The language whose texts leave no room for the third button.
    static constexpr const char* kCompactLanguage = "ru";
    static constexpr float kShiftLeft = 3.74f;

    ZelvoEngine::Vector3 firstButtonHome;
    ZelvoEngine::Vector3 secondButtonHome;

    // Start-up in three steps: the homes, the large layout, the buttons.
    void Awake();
    void OnEnable();
    void Start();
    void Close();
    void OpenLink(int32_t kind);
    void PlayCloseAnimation();
    // Shows the child page of that name; nothing when there is none.
    void ShowPage(managed::Ref<managed::String> name);

private:
    managed::Ref<ZelvoEngine::Transform> ChildNamed(const char* name);
};
}  // namespace Game
