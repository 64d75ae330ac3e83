/*
 * Builds the row's buttons from one of two tables and wires each to the menu controller. Start
 * picks the set, subscribes to language changes and then lets the base class fold the row. A
 * language change that crosses the compact language destroys the clones, builds the set anew,
 * folds it and resets the controller's presentation. CompactSet remembers which set stands and
 * decides whether a change matters.
 */
#include "Game/MenusTwo/ButtonRowMenu.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/MenuController.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::ButtonRowMenu, Game::kGameImage, "", "ButtonRowMenu")
{
    MANAGED_FIELD(CompactSet);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(OnLanguageChanged);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(AddButton);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
// The prefab string serves as the resource name and as the clone's name, so it must contain
// kCloneMarker, or a rebuild would leave the old button behind. The message is what the button's
// widget is bound to send.
struct RowButton
{
    const char* prefab;
    const char* message;
};
constexpr RowButton kCompactButtons[] = {{"RowButtonShare", "OnShareButton"}, {"RowButtonMore", "OnMoreButtonCompact"}};
constexpr RowButton kFullButtons[] = {
    {"RowButtonScores", "OnScoresButton"}, {"RowButtonAwards", "OnAwardsButton"}, {"RowButtonMore", "OnMoreButton"}};

Ref<TypedEventHub<LanguageChanged>::Handler> RowLanguageHandler(ButtonRowMenu* menu)
{
    return TypedEventHub<LanguageChanged>::Handler::FromMethod(Ref<ButtonRowMenu>(menu), &ButtonRowMenu::OnLanguageChanged);
}
}  // namespace

Ref<String> ButtonRowMenu::CompactLanguage() { return LocalizationManager::CodeOfSystemLanguage(kCompactSystemLanguage); }

// Without a localisation manager the language is null, and the choice then normally rests on the
// configuration flag.
bool ButtonRowMenu::CompactWanted()
{
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    Ref<String> language = localization ? localization->get_CurrentLanguage() : Ref<String>();
    return managed::StringEquals(language, CompactLanguage()) || GameConfig::get_FlagC();
}

// A prefab that fails to load is skipped without a report, so the row simply has one button fewer.
// A clone without a UiWidget is kept but gets no binding.
void ButtonRowMenu::AddButton(Ref<String> name, Ref<String> message)
{
    Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(String::FromUtf8(kResourceFolder) + name));
    if (!prefab)
        return;
    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    Ref<Transform> transform = clone->get_transform();
    transform->set_parent(get_transform());
    // The clone takes the plain prefab name, by which a fold can find it through ChildNames and a
    // rebuild can recognise it by the marker.
    clone->set_name(name);
    // Set after the parent, so the position is measured from this panel.
    transform->set_localPosition(ZelvoEngine::Vector3(0, 0, 3));
    Ref<GameObject> controllerObject = GameObject::Find(String::FromUtf8(MenuController::kObjectName));
    Ref<MenuController> controller = controllerObject ? controllerObject->GetComponent<MenuController>() : Ref<MenuController>();
    if (Ref<UiWidget> widget = clone->GetComponent<UiWidget>())
    {
        if (!widget->binding)
            widget->binding = managed::New<UiBinding>();
        widget->binding->Bind(controller, message);
    }
}

void ButtonRowMenu::BuildSet(bool compact)
{
    CompactSet = compact;
    if (compact)
        for (const RowButton& button : kCompactButtons)
            AddButton(String::FromUtf8(button.prefab), String::FromUtf8(button.message));
    else
        for (const RowButton& button : kFullButtons)
            AddButton(String::FromUtf8(button.prefab), String::FromUtf8(button.message));
}

void ButtonRowMenu::Start()
{
    // When the row is switched off, Start ends before any button is made or any listener added.
    if (GameConfig::get_FlagG() || GameConfig::IsStringCEqualToLiteral())
    {
        get_gameObject()->SetActive(false);
        return;
    }
    // The buttons must exist before AnimatedPanel::Start, since folding searches the hierarchy for
    // them by name.
    BuildSet(CompactWanted());
    TypedEventHub<LanguageChanged>::AddListener(RowLanguageHandler(this));
    AnimatedPanel::Start();
}

void ButtonRowMenu::OnLanguageChanged(LanguageChanged change)
{
    // Between two languages that are both not compact, false meets a CompactSet of false and
    // nothing happens. Going from the compact language to another, false meets true and the row is
    // rebuilt.
    if (managed::StringEquals(change.language, CompactLanguage()) == CompactSet)
        return;
    Ref<Transform> transform = get_transform();
    Ref<String> marker = String::FromUtf8(kCloneMarker);
    // Runs backwards because DestroyImmediate removes the child at once and moves the later ones
    // down an index. A delayed destruction would leave the old clones in place during the fold
    // below, where RowButtonMore, a name in both sets, could be found on the old object. Children
    // without the marker in their name stay.
    for (int32_t i = transform->get_childCount() - 1; i >= 0; --i)
    {
        Ref<GameObject> child = transform->GetChild(i)->get_gameObject();
        Ref<String> name = child->get_name();
        if (name && managed::Contains(name, marker))
            ZelvoEngine::Object::DestroyImmediate(child.Get());
    }
    // The choice reads the localisation manager's current language and not the one carried by the
    // event, so the manager must already hold the new language when the event is sent.
    BuildSet(CompactWanted());
    FoldChildren();
    Ref<GameObject> controllerObject = GameObject::Find(String::FromUtf8(MenuController::kObjectName));
    Ref<MenuController> controller = controllerObject ? controllerObject->GetComponent<MenuController>() : Ref<MenuController>();
    // The controller is required, as for the buttons' bindings.
    if (!controller)
        managed::Throw<managed::NullReferenceException>("the menu controller is missing");
    // Comes last, when the new row is already built and folded.
    controller->ResetPresentation();
}

void ButtonRowMenu::OnDestroy() { TypedEventHub<LanguageChanged>::RemoveListener(RowLanguageHandler(this)); }
}  // namespace Game
