/*
 * Runs a panel's life around the activation of its game object. Show and Hide switch the object,
 * and the switch itself drives OnEnable and OnDisable, which join and leave the input router and
 * the event hub. Awake finds the title meshes and sets the starting content; each enabling then
 * asks the condition again which content root to show. The close code from the hub ends in Hide,
 * so closing by key raises the same event as closing by call.
 */
#include "Game/MenusTwo/PopupPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PanelText, Game::kGameImage, "", "PanelText")
{
    builder.Serializable();
    MANAGED_FIELD(Text);
    MANAGED_FIELD(Mesh);
}

MANAGED_REGISTER(Game::PopupPanel, Game::kGameImage, "", "PopupPanel")
{
    MANAGED_FIELD(TextWrapWidth);
    MANAGED_FIELD(CharWrapWidth);
    MANAGED_FIELD(Texts);
    MANAGED_FIELD(PrimaryContent);
    MANAGED_FIELD(SecondaryContent);
    MANAGED_FIELD(ShowCurrencyCounter);
    MANAGED_FIELD(CounterPlacement);
    MANAGED_FIELD(TitleMesh);
    MANAGED_FIELD(SecondaryTitleMesh);
    MANAGED_FIELD(StateCondition);
    MANAGED_FIELD(SceneAnchor);
    MANAGED_FIELD(IsShown);
    MANAGED_FIELD(Hidden);
    MANAGED_FIELD(Shown);
    MANAGED_FIELD(Activated);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(RaiseActivated);
    MANAGED_METHOD(get_Title);
    MANAGED_METHOD(set_Title);
    MANAGED_METHOD(ApplyTexts);
    MANAGED_METHOD(get_StateCondition);
    MANAGED_METHOD(set_StateCondition);
    MANAGED_METHOD(set_Activated);
    MANAGED_METHOD(add_Activated);
    MANAGED_METHOD(remove_Activated);
    MANAGED_METHOD(add_Shown);
    MANAGED_METHOD(remove_Shown);
    MANAGED_METHOD(add_Hidden);
    MANAGED_METHOD(remove_Hidden);
    MANAGED_METHOD(RefreshState);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(ApplyInlineIcons);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::TextMesh;

namespace
{
template <class Handler>
Ref<Handler> Typed(const Ref<managed::MulticastDelegate>& handler)
{
    return managed::Cast<Handler>(handler);
}

// The text is set before the message goes out, so a receiver already reads the new title. A mesh
// without a receiver is allowed, and a null mesh is skipped, which lets set_Title serve panels
// with one title or none.
void WriteTitle(const Ref<TextMesh>& mesh, const Ref<String>& title)
{
    if (!mesh)
        return;
    mesh->set_text(title);
    mesh->SendMessage(String::FromUtf8(TextLabel::kTextChangedMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}
}  // namespace

// Each call builds a new delegate. Removing the listener still works because delegates compare by
// target and method, so OnDisable can pass a fresh one instead of keeping the one OnEnable added.
Ref<managed::Delegate<void(int32_t)>> PopupPanel::UiEventHandler()
{
    return UiEventHub::KeyHandler::FromMethod(Ref<PopupPanel>(this), &PopupPanel::OnUiEvent);
}

// Primary content starts visible and secondary hidden, which is what a panel without a condition
// keeps. A title mesh assigned beforehand is replaced only where its content root exists.
void PopupPanel::Awake()
{
    SceneAnchor = ZelvoEngine::GameObject::Find(String::FromUtf8(kSceneAnchorName));
    if (PrimaryContent)
    {
        TitleMesh = PrimaryContent->GetComponentInChildren<TextMesh>();
        PrimaryContent->SetActive(true);
    }
    if (SecondaryContent)
    {
        SecondaryTitleMesh = SecondaryContent->GetComponentInChildren<TextMesh>();
        SecondaryContent->SetActive(false);
    }
}

void PopupPanel::OnEnable()
{
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->RegisterReceiver(Ref<managed::Object>(this));
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(Ref<managed::Object>(this));
    UiEventHub::AddButtonListener(UiEventHandler());
    // Asked at every enabling, so a condition that changed while the panel was inactive takes
    // effect when it comes back.
    RefreshState();
}

// IsShown is cleared here as well as in Hide, so it is also right when the object is switched off
// from elsewhere; Hidden is raised by Hide alone.
void PopupPanel::OnDisable()
{
    IsShown = false;
    // The instances are asked for only if they exist, since the router or the hub may be gone
    // before the panel during teardown.
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    UiEventHub::RemoveButtonListener(UiEventHandler());
}

void PopupPanel::Show()
{
    IsShown = true;
    // Activating an inactive panel runs OnEnable at once, so the content root is already chosen
    // when the icons are applied below. On a panel that is already active OnEnable does not run
    // again, but the steps below do.
    get_gameObject()->SetActive(true);
    ApplyInlineIcons();
    if (ShowCurrencyCounter)
        CurrencyCounter::PlaceAt(get_transform(), CounterPlacement, true);
    if (Shown)
        Shown->Invoke();
}

void PopupPanel::Hide()
{
    IsShown = false;
    get_gameObject()->SetActive(false);
    // Raised last, so handlers find the panel already inactive and may show another one.
    if (Hidden)
        Hidden->Invoke();
}

void PopupPanel::RaiseActivated()
{
    if (Activated)
        Activated->Invoke();
}

// Reads the primary mesh only; set_Title writes both, so the two stay equal as long as titles are
// set through it.
Ref<String> PopupPanel::get_Title()
{
    if (!TitleMesh)
        return String::Empty();
    return TitleMesh->get_text();
}

void PopupPanel::set_Title(Ref<String> title)
{
    WriteTitle(TitleMesh, title);
    WriteTitle(SecondaryTitleMesh, title);
}

void PopupPanel::ApplyTexts()
{
    if (!Texts)
        return;
    for (int32_t i = 0; i < Texts->GetLength(); ++i)
    {
        const PanelText entry = (*Texts)[i];
        if (!entry.Mesh)
            continue;
        entry.Mesh->set_text(entry.Text);
        Ref<TextLabel> label = entry.Mesh->GetComponent<TextLabel>();
        // A mesh without a label keeps the plain text, neither translated nor wrapped.
        if (!label)
            continue;
        // The text becomes the label's key and shows translated; then the label lets it be.
        label->LocalizeCurrentText(nullptr);
        label->set_enabled(false);
        // Wrapping comes after the translation, because the line breaks must fit the text that is
        // finally shown.
        TextMeshUtil::SetFormattedText(entry.Mesh, TextWrapWidth);
    }
}

// Replaces every handler set or added before, unlike add_Activated, which keeps them.
void PopupPanel::set_Activated(Ref<managed::MulticastDelegate> handler) { Activated = Typed<PanelActivatedHandler>(handler); }
void PopupPanel::add_Activated(Ref<managed::MulticastDelegate> handler)
{
    // The type check runs before the assignment, so a handler of the wrong type leaves the event
    // as it was. The other add and remove methods work the same way.
    Activated = PanelActivatedHandler::Combine(Activated, Typed<PanelActivatedHandler>(handler));
}
void PopupPanel::remove_Activated(Ref<managed::MulticastDelegate> handler)
{
    Activated = PanelActivatedHandler::Remove(Activated, Typed<PanelActivatedHandler>(handler));
}
void PopupPanel::add_Shown(Ref<managed::MulticastDelegate> handler)
{
    Shown = PanelShownHandler::Combine(Shown, Typed<PanelShownHandler>(handler));
}
void PopupPanel::remove_Shown(Ref<managed::MulticastDelegate> handler)
{
    Shown = PanelShownHandler::Remove(Shown, Typed<PanelShownHandler>(handler));
}
void PopupPanel::add_Hidden(Ref<managed::MulticastDelegate> handler)
{
    Hidden = PanelHiddenHandler::Combine(Hidden, Typed<PanelHiddenHandler>(handler));
}
void PopupPanel::remove_Hidden(Ref<managed::MulticastDelegate> handler)
{
    Hidden = PanelHiddenHandler::Remove(Hidden, Typed<PanelHiddenHandler>(handler));
}

// Without a condition the roots keep their current state.
void PopupPanel::RefreshState()
{
    if (StateCondition)
        SetState(StateCondition->Invoke());
}

// True shows the primary root and false the secondary, never both. A panel with a single root
// ignores the call, so a lone primary root stays visible even when the condition gives false.
void PopupPanel::SetState(bool on)
{
    if (!PrimaryContent || !SecondaryContent)
        return;
    PrimaryContent->SetActive(on);
    SecondaryContent->SetActive(!on);
}

void PopupPanel::OnUiEvent(int32_t code)
{
    if (code == kCloseCode)
        Hide();
}

void PopupPanel::ApplyInlineIcons()
{
    Ref<managed::Array<Ref<TextMesh>>> meshes = GetComponentsInChildren<TextMesh>();
    if (!meshes)
        return;
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
        InlineIconText::ApplyTo((*meshes)[i]);
}
}  // namespace Game
