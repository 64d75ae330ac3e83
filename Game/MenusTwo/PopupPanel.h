#pragma once
// PopupPanel: the common base of the game's pop-up panels: shown and hidden only through Show and
// Hide (each raising its event), a title over one or two content roots of which a condition picks
// the one shown, fixed texts laid out in lines, inline icons applied on showing, the currency
// counter placed beside it when asked, and the back key (UI event 27) closing it. While enabled it
// is a modal receiver of the input router and of the UI event hub.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
struct PanelText
{
    MANAGED_VALUE_TYPE(PanelText)
    managed::Ref<managed::String> Text;
    managed::Ref<ZelvoEngine::TextMesh> Mesh;
};

class PopupPanel : public BaseBehaviour
{
    MANAGED_CLASS(PopupPanel, BaseBehaviour)
public:
    using PanelHiddenHandler = managed::Delegate<void()>;
    using PanelShownHandler = managed::Delegate<void()>;
    using PanelActivatedHandler = managed::Delegate<void()>;
    using Condition = managed::Delegate<bool()>;

    static constexpr const char* kSceneAnchorName = "PanelAnchor";
    static constexpr int32_t kCloseCode = 27;

    int32_t TextWrapWidth = 0;
    int32_t CharWrapWidth = 0;
    managed::Ref<managed::Array<PanelText>> Texts;
    managed::Ref<ZelvoEngine::GameObject> PrimaryContent;
    managed::Ref<ZelvoEngine::GameObject> SecondaryContent;
    bool ShowCurrencyCounter = false;
    int32_t CounterPlacement = 0;
    managed::Ref<ZelvoEngine::TextMesh> TitleMesh;
    managed::Ref<ZelvoEngine::TextMesh> SecondaryTitleMesh;
    managed::Ref<Condition> StateCondition;
    managed::Ref<ZelvoEngine::GameObject> SceneAnchor;
    bool IsShown = false;
    managed::Ref<PanelHiddenHandler> Hidden;
    managed::Ref<PanelShownHandler> Shown;
    managed::Ref<PanelActivatedHandler> Activated;

    void Awake();
    void OnEnable();
    void OnDisable();

    void Show();
    void Hide();
    void RaiseActivated();
    // The empty string without a title mesh.
    managed::Ref<managed::String> get_Title();
    void set_Title(managed::Ref<managed::String> title);
    void ApplyTexts();
    managed::Ref<Condition> get_StateCondition() { return StateCondition; }
    void set_StateCondition(managed::Ref<Condition> condition) { StateCondition = std::move(condition); }
    // The handlers are checked against the event's delegate type: another type throws
    // InvalidCastException.
    void set_Activated(managed::Ref<managed::MulticastDelegate> handler);
    void add_Activated(managed::Ref<managed::MulticastDelegate> handler);
    void remove_Activated(managed::Ref<managed::MulticastDelegate> handler);
    void add_Shown(managed::Ref<managed::MulticastDelegate> handler);
    void remove_Shown(managed::Ref<managed::MulticastDelegate> handler);
    void add_Hidden(managed::Ref<managed::MulticastDelegate> handler);
    void remove_Hidden(managed::Ref<managed::MulticastDelegate> handler);
    void RefreshState();
    // Only with both content roots.
    void SetState(bool on);
    void OnUiEvent(int32_t code);
    void ApplyInlineIcons();

private:
    managed::Ref<managed::Delegate<void(int32_t)>> UiEventHandler();
};
}  // namespace Game
