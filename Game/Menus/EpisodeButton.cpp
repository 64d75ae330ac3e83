/*
 * Builds a menu button for a group of levels and opens a scene when it is pressed. Start settles
 * the group's name first, because the availability check and the key of the new-content flag both
 * depend on it. It then places the button, the lock or the badge, counts the stars and shows them.
 * The group kind decides where the levels come from and how the total is worked out. Missing game
 * data counts as zero stars.
 */
#include "Game/Menus/EpisodeButton.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/MenusTwo/ContentBundles.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Game/MenusTwo/SandboxLevels.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::EpisodeButton, Game::kGameImage, "", "EpisodeButton")
{
    MANAGED_FIELD(tint);
    MANAGED_FIELD(groupKind);
    MANAGED_FIELD(episodeIndex);
    MANAGED_FIELD(newBadgePrefab);
    MANAGED_FIELD(buttonPrefab);
    MANAGED_FIELD(lockPrefab);
    MANAGED_FIELD(skipFirstExtraBlock);
    MANAGED_FIELD(skipSecondExtraBlock);
    MANAGED_FIELD(hideWhenLocked);
    MANAGED_FIELD(groupName);
    MANAGED_METHOD(get_EpisodeIndex);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(CountEpisodeStars);
    MANAGED_METHOD(CountSandboxStars);
    MANAGED_METHOD(CountLevelStars);
    MANAGED_METHOD(CorrectedTotal);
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
Ref<String> ButtonText(const char* text) { return String::FromUtf8(text); }

// Shared by the button and the lock, so the lock sits where the button does.
const Vector3 kFacePlace(0.0f, -0.5f, 0.0f);

// Adds up the saved ratings; a null list or entry adds nothing. The flag picks the name a rating
// is looked up by: episodes use the level's name, the level collection its display name. A wrong
// choice would look up other entries.
int32_t StarsOf(const Ref<managed::List<Ref<LevelInfo>>>& levels, bool byDisplayName)
{
    int32_t stars = 0;
    for (int32_t i = 0; levels && i < levels->get_Count(); ++i)
        if (Ref<LevelInfo> level = levels->get_Item(i))
            stars += ProgressStore::GetLevelRating(byDisplayName ? level->GetDisplayName() : level->name);
    return stars;
}
}  // namespace

void EpisodeButton::Start()
{
    ResolveGroupName();
    PlaceButton();
    PlaceLockAndBadge();
    int32_t collected = 0;
    int32_t total = 0;
    CountStars(collected, total);
    ShowFace(collected, total);
}

void EpisodeButton::ResolveGroupName()
{
    // A name that is already set wins over the one derived from the group kind.
    if (!managed::IsNullOrEmpty(groupName))
        return;
    if (groupKind == kLevelCollectionGroup)
        groupName = ButtonText(kLevelCollectionGroupName);
    else if (groupKind == kSandboxGroup)
        groupName = ButtonText(kSandboxGroupName);
    else
        groupName = ContentBundles::GetEpisodeName(episodeIndex);
}

// Callers check the prefab beforehand. The local position is set after the parent because it is
// measured from it.
Ref<GameObject> EpisodeButton::PlaceChild(const Ref<GameObject>& prefab, const Ref<Transform>& parent, Vector3 localPosition)
{
    Ref<GameObject> placed = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    placed->get_transform()->set_parent(parent);
    placed->get_transform()->set_localPosition(localPosition);
    return placed;
}

void EpisodeButton::PlaceButton()
{
    if (!buttonPrefab)
        return;
    Ref<GameObject> button = PlaceChild(buttonPrefab, get_transform(), kFacePlace);
    // The message carries an object, so the bool is boxed. A button without a receiver for it is
    // accepted.
    button->SendMessage(ButtonText(kSetupMessage), managed::New<managed::Boxed<bool>>(false),
                        ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

// Start reads the flag under this key and OnPressed clears it, so both must build it from the same
// groupName.
Ref<String> EpisodeButton::NewContentKey() { return groupName + ButtonText(kNewContentSuffix); }

void EpisodeButton::PlaceLockAndBadge()
{
    const bool available = ContentBundles::IsAvailable(groupName);
    // The whole locked look hangs on the lock prefab: without one, the widget stays and nothing is
    // hidden.
    if (!available && lockPrefab)
    {
        if (Ref<UiWidget> widget = GetComponent<UiWidget>())
            DestroyImmediate(widget.Get());
        PlaceChild(lockPrefab, get_transform(), kFacePlace);
        for (int32_t i = 0; hideWhenLocked && i < hideWhenLocked->GetLength(); ++i)
            if (Ref<GameObject> hidden = (*hideWhenLocked)[i])
                hidden->SetActive(false);
    }
    // The flag defaults to true, so an available group counts as new until a press has stored
    // false.
    if (newBadgePrefab && available && ProgressStore::GetBool(NewContentKey(), true, ProgressStore::LocalStore, nullptr))
    {
        Ref<Transform> slot = get_transform()->Find(ButtonText(kBadgeChild));
        // From here the field holds the placed badge instead of the prefab, or null if the badge's
        // child is missing. OnPressed tests this same field.
        newBadgePrefab = slot ? PlaceChild(newBadgePrefab, slot, Vector3(0, 0, 0)) : nullptr;
    }
}

void EpisodeButton::CountStars(int32_t& collected, int32_t& total)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (groupKind == kLevelCollectionGroup)
    {
        collected = CountLevelStars();
        Ref<EpisodeLevels> levels = data ? data->episodeLevels : nullptr;
        // Counts three stars per level, so 20 levels give 60.
        total = levels ? 3 * levels->get_Levels()->get_Count() : 0;
    }
    else if (groupKind == kSandboxGroup)
    {
        collected = CountSandboxStars();
        // Sandbox levels carry their own star totals, so no fixed number per level is used.
        total = SandboxStarTotal();
    }
    else
    {
        collected = CountEpisodeStars();
        Ref<GameDataRegistry::Episodes> episodes = data ? data->get_Episodes() : nullptr;
        // An index outside the episode list counts as no levels, which matches the 0 that
        // CountEpisodeStars returns for it.
        const int32_t levels = episodes && episodeIndex >= 0 && episodeIndex < episodes->get_Count()
                                   ? episodes->get_Item(episodeIndex)->get_Content()->get_Count()
                                   : 0;
        total = CorrectedTotal(3 * levels, skipFirstExtraBlock, skipSecondExtraBlock);
    }
}

// Takes 45 off for each skipped block, but only when the total is large enough. With both flags,
// 135 becomes 45 and 90 also becomes 45, because the second block needs more than 134 there. With
// one flag, 135 becomes 90, and a total of 87 is left alone in every case.
int32_t EpisodeButton::CorrectedTotal(int32_t total, bool skipFirst, bool skipSecond)
{
    if (skipFirst && total > 89)
        return total - (skipSecond && total > 134 ? 90 : 45);
    if (skipSecond && total > 89)
        return total - 45;
    return total;
}

int32_t EpisodeButton::CountEpisodeStars()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::Episodes> episodes = data ? data->get_Episodes() : nullptr;
    if (!episodes || episodeIndex < 0 || episodeIndex >= episodes->get_Count())
        return 0;
    return StarsOf(episodes->get_Item(episodeIndex)->get_Content(), false);
}

namespace
{
// Gives null when the game data or its sandbox part is absent; both loops over the result test for
// that.
Ref<managed::List<Ref<SandboxLevel>>> SandboxEntries()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data && data->sandboxLevels ? data->sandboxLevels->levels : nullptr;
}
}  // namespace

// Has its own loop because the entries are SandboxLevel objects, which StarsOf doesn't take.
// Ratings are looked up by display name.
int32_t EpisodeButton::CountSandboxStars()
{
    Ref<managed::List<Ref<SandboxLevel>>> levels = SandboxEntries();
    int32_t stars = 0;
    for (int32_t i = 0; levels && i < levels->get_Count(); ++i)
        if (Ref<SandboxLevel> level = levels->get_Item(i))
            stars += ProgressStore::GetLevelRating(level->GetDisplayName());
    return stars;
}

int32_t EpisodeButton::SandboxStarTotal()
{
    Ref<managed::List<Ref<SandboxLevel>>> levels = SandboxEntries();
    int32_t total = 0;
    for (int32_t i = 0; levels && i < levels->get_Count(); ++i)
        if (Ref<SandboxLevel> level = levels->get_Item(i))
            total += level->starTotal;
    return total;
}

int32_t EpisodeButton::CountLevelStars()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data && data->episodeLevels ? StarsOf(data->episodeLevels->get_Levels(), true) : 0;
}

// The tint and the star text are independent: a face without a child, renderer or material for the
// tint still gets its text. Counts of 12 and 60 appear as 12, the separator and 60.
void EpisodeButton::ShowFace(int32_t collected, int32_t total)
{
    if (Ref<Transform> face = get_transform()->Find(ButtonText(kTintedChild)))
        if (Ref<ZelvoEngine::Renderer> renderer = face->GetComponent<ZelvoEngine::Renderer>())
            if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
                material->set_color(tint);
    if (Ref<Transform> stars = get_transform()->Find(ButtonText(kStarsChild)))
        LabelText::Show(stars->get_gameObject(),
                        managed::Int32::ToString(collected) + ButtonText(kStarsSeparator) + managed::Int32::ToString(total));
}

void EpisodeButton::OnPressed(Ref<String> sceneName)
{
    // Clears the new-content flag, so the next Start of a button with this group name places no
    // badge.
    if (newBadgePrefab)
        ProgressStore::SetBool(NewContentKey(), false, ProgressStore::LocalStore);
    // Stores the name of this object, not groupName, under the carousel's key, so renaming the
    // object changes the stored value. Both writes come before the scene load.
    SaveFileStoreHost::SetString(ButtonText(EpisodeFlipCarousel::kChosenNameKey), get_gameObject()->get_name());
    LevelContext::LoadNamedScene(sceneName, true);
}
}  // namespace Game
