/*
 * Builds the unlock pop-up and fills the number and title tokens in its labels. Create places an
 * instance before the camera and switches it to the final-step content when few regular levels are
 * left. While enabled, the pop-up is registered for input and button events, and a matching code
 * closes it unless it is embedded. Label messages lead to FillCounts, which works from the current
 * episode's progress. TextTokenFiller shares the static title filling, so both classes treat
 * markers alike.
 */
#include "Game/Menus/UnlockProgressPopup.h"

#include <algorithm>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::UnlockProgressPopup, Game::kGameImage, "", "UnlockProgressPopup")
{
    MANAGED_FIELD(isEmbedded);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(OnBackPressed);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(OnLabelTextChanged);
    MANAGED_METHOD(OnTextLabelChanged);
    MANAGED_METHOD(FillTitle);
    MANAGED_METHOD(FillCounts);
    MANAGED_METHOD(HasMarker);
}

MANAGED_REGISTER(Game::TextTokenFiller, Game::kGameImage, "", "TextTokenFiller")
{
    MANAGED_METHOD(OnLabelTextChanged);
    MANAGED_METHOD(OnTextLabelChanged);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> PopupText(const char* text) { return String::FromUtf8(text); }

// Searches the whole subtree and gives null when the name is not found, which SetActiveBelow and
// MeshOf accept.
Ref<GameObject> FindBelow(const Ref<GameObject>& root, const char* name)
{
    Ref<Transform> found = TransformSearch::FindDeep(root->get_transform(), PopupText(name));
    return found ? found->get_gameObject() : nullptr;
}

void SetActiveBelow(const Ref<GameObject>& root, const char* name, bool active)
{
    if (Ref<GameObject> child = FindBelow(root, name))
        child->SetActive(active);
}

Ref<ZelvoEngine::TextMesh> MeshOf(const Ref<GameObject>& label)
{
    return label ? label->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
}

// One level in five is not counted as regular, with integer division: 45 levels give 45 - 9 = 36,
// and 44 give 44 - 8 = 36.
int32_t RegularLevels(int32_t levels) { return levels - levels / 5; }

// Checks for an existing context before asking for the instance, and falls back to episode 0.
// CurrentLevelCount does the same with a count of 0, and Create then shows the final step.
int32_t CurrentEpisode() { return LevelContext::get_IsInstantiated() ? LevelContext::get_Instance()->get_EpisodeIndex() : 0; }

int32_t CurrentLevelCount()
{
    return LevelContext::get_IsInstantiated() ? LevelContext::get_Instance()->get_EpisodeLevelCount() : 0;
}
}  // namespace

Ref<GameObject> UnlockProgressPopup::Create()
{
    Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(PopupText(kPrefabPath)));
    if (!prefab)
        return nullptr;
    Ref<GameObject> popup = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    popup->set_name(PopupText(kInstanceName));
    // The offset runs along the world's forward axis, not the camera's own direction, so a rotated
    // camera does not change it. Without a tagged camera the prefab's position stays.
    if (Ref<GameObject> cameraObject = GameObject::FindGameObjectWithTag(PopupText(kCameraTag)))
        popup->get_transform()->set_position(cameraObject->get_transform()->get_position() + Vector3::get_forward() * kCameraDistance);
    const int32_t levels = CurrentLevelCount();
    const int32_t open = ProgressStore::GetEpisodeProgress(CurrentEpisode());
    // With 36 regular levels, 26 open still shows the default content (36 >= 36), while 27 open
    // goes on to the final step (36 < 37).
    if (RegularLevels(levels) >= open + kFinalStepRange)
        return popup;
    // Fewer than ten regular levels are still closed: the last step's content.
    for (const char* name : kDefaultContent)
        SetActiveBelow(popup, name, false);
    SetActiveBelow(popup, kFinalContent, true);
    SetActiveBelow(popup, kDefaultContent[3], false);
    for (const char* name : kFinalExtras)
        SetActiveBelow(popup, name, true);
    return popup;
}

void UnlockProgressPopup::OnEnable()
{
    Ref<UnlockProgressPopup> self(this);
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->RegisterReceiver(self);
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->RegisterReceiver(self);
    // The registrations come before the layout code because that part returns early for other
    // stores. OnDisable undoes each of the three, so a new one here needs its counterpart there.
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &UnlockProgressPopup::OnButtonEvent));
    Ref<GameObject> layout = FindBelow(get_gameObject(), kLayoutChild);
    Ref<String> store = GameConfig::get_StringA();
    // The moves below apply to one store's layout alone. They set fixed local values instead of
    // adding to the current ones, so enabling the pop-up again does not shift anything further.
    if (!layout || !store || store->View() != kLayoutStore)
        return;
    if (Ref<Transform> extra = TransformSearch::FindDeep(layout->get_transform(), PopupText(kLayoutExtra)))
    {
        extra->get_gameObject()->SetActive(true);
        extra->set_localPosition(Vector3(0, -7.5f, -1));
    }
    if (Ref<Transform> stretched = TransformSearch::FindDeep(layout->get_transform(), PopupText(kLayoutStretched)))
    {
        stretched->set_localScale(Vector3(1, 1.2f, 1));
        stretched->set_localPosition(Vector3(0, -1.7f, 1));
    }
}

void UnlockProgressPopup::OnDisable()
{
    Ref<UnlockProgressPopup> self(this);
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->UnregisterReceiver(self);
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->UnregisterReceiver(self);
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &UnlockProgressPopup::OnButtonEvent));
}

void UnlockProgressPopup::OnButtonEvent(int32_t code)
{
    if (code == 27)
        Close();
}

void UnlockProgressPopup::OnBackPressed(int32_t code) { OnButtonEvent(code); }

void UnlockProgressPopup::Close()
{
    // An embedded pop-up belongs to a larger object, so the close request leaves it in place.
    if (!isEmbedded)
        Destroy(get_gameObject().Get());
}

// A true result also proves that the label has a mesh with a text. FillTitle and
// OnLabelTextChanged rely on this and use both without checking again. Labels already filled carry
// no marker and are skipped.
bool UnlockProgressPopup::HasMarker(const Ref<GameObject>& label)
{
    Ref<ZelvoEngine::TextMesh> mesh = MeshOf(label);
    Ref<String> text = mesh ? mesh->get_text() : nullptr;
    return text && managed::Contains(text, PopupText(kMarker));
}

void UnlockProgressPopup::FillTitle(const Ref<GameObject>& owner, const Ref<GameObject>& label)
{
    if (!HasMarker(label))
        return;
    Ref<GameObject> title = FindBelow(owner, kTitleChild);
    Ref<ZelvoEngine::TextMesh> titleMesh = MeshOf(title);
    // Without a title text the token is left as it is rather than replaced with nothing.
    if (!titleMesh || !titleMesh->get_text())
        return;
    Ref<ZelvoEngine::TextMesh> mesh = MeshOf(label);
    mesh->set_text(managed::Replace(mesh->get_text(), PopupText(kTitleToken), titleMesh->get_text()));
}

Ref<String> UnlockProgressPopup::FillCounts(Ref<String> text, int32_t open, int32_t levels)
{
    Ref<String> openText = managed::Int32::ToString(open);
    // The target is capped at the regular levels: of 36, 9 open gives 18, and 30 open gives 36
    // instead of 39.
    const int32_t target = std::min(RegularLevels(levels), open + kStepSize);
    Ref<String> targetText = managed::Int32::ToString(target);
    text = managed::Replace(text, PopupText(kOpenToken), openText);
    text = managed::Replace(text, PopupText(kTargetToken), targetText);
    if (managed::StringEquals(openText, targetText))
    {
        // Nothing is left to open: the range collapses to the one number.
        Ref<String> range = targetText + PopupText(kRangeSeparator) + targetText;
        // The prefixed form must be replaced first. With 36 of 36 open, "levels 36-36" becomes
        // "level 36"; replacing the bare range first would leave "levels 36". The second
        // replacement handles ranges without the prefix.
        text = managed::Replace(text, PopupText(kRangePrefix) + range, PopupText(kSinglePrefix) + targetText);
        text = managed::Replace(text, range, targetText);
    }
    return text;
}

void UnlockProgressPopup::OnLabelTextChanged(Ref<GameObject> label)
{
    if (!HasMarker(label))
        return;
    // Just an embedded pop-up fills the title itself. The text is read again afterwards, so the
    // counts are filled into the result of that step.
    if (isEmbedded)
        FillTitle(get_gameObject(), label);
    Ref<ZelvoEngine::TextMesh> mesh = MeshOf(label);
    mesh->set_text(FillCounts(mesh->get_text(), ProgressStore::GetEpisodeProgress(CurrentEpisode()), CurrentLevelCount()));
}

// Looks for the title child below this component's own object and leaves the number tokens alone.
void TextTokenFiller::OnLabelTextChanged(Ref<GameObject> label) { UnlockProgressPopup::FillTitle(get_gameObject(), label); }
}  // namespace Game
