// LevelContext: the operations the selection screens call (the level grid's episode, the menu
// background).
#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Resources.h"

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

namespace
{
const char* const kBackgroundPrefix = "MenuBackgrounds/";
const char* const kDefaultBackground = "MenuBackgrounds/Default";
const char* const kBackgroundNameKey = "menu_background";
constexpr float kBackgroundDistance = 10.0f;

// Gives null both when nothing loads from the path and when what loads is not a GameObject, so the
// caller needs just one test for either case.
Ref<GameObject> LoadBackgroundPrefab(const Ref<String>& path) { return managed::As<GameObject>(ZelvoEngine::Resources::Load(path)); }
}  // namespace

// Copies the grid's data into a fresh LevelSelectionScreen, so a grid selection goes through the
// same SelectEpisode as a selection page. The levels and thresholds are added to the new object's
// own lists, which leaves the grid's lists unshared.
void LevelContext::SetEpisodeFromGrid(Ref<LevelGridScreen> grid)
{
    Ref<LevelSelectionScreen> episode = managed::New<LevelSelectionScreen>();
    episode->episodeIndex = grid->get_EpisodeIndex();
    episode->introCutscene = grid->GetIntroCutsceneScene();
    episode->midCutscene = grid->GetMidCutsceneScene();
    episode->endingCutscene = grid->GetEndCutsceneScene();
    episode->levels->AddRange(grid->get_Levels());
    episode->thresholds->AddRange(grid->get_BonusStarThresholds());
    const int32_t count = grid->get_Levels()->get_Count();
    // An extra stage needs both its separator and at least one level beyond it: with both
    // separators, 15 levels give no extra stage, 16 give the first and 31 give both.
    episode->extraStageA = grid->hasSecondSeparator && count > 15;
    episode->extraStageB = grid->hasThirdSeparator && count > 30;
    SelectEpisode(episode);
}

void LevelContext::SpawnMenuBackground()
{
    // The save store may not exist yet; its absence counts as no stored name, and the default
    // background is used.
    Ref<String> stored = SaveFileStoreHost::sharedStore
                             ? SaveFileStoreHost::GetString(String::FromUtf8(kBackgroundNameKey), String::Empty())
                             : String::Empty();
    Ref<GameObject> prefab;
    if (stored && stored->get_Length() > 0)
        prefab = LoadBackgroundPrefab(String::FromUtf8(kBackgroundPrefix) + stored);
    // Reached without a stored name and also when the stored name has no prefab, so an outdated
    // name still ends in the default background.
    if (!prefab)
        prefab = LoadBackgroundPrefab(String::FromUtf8(kDefaultBackground));
    if (prefab)
        ZelvoEngine::Object::Instantiate(prefab.Get(), ZelvoEngine::Vector3(0, 0, 1) * kBackgroundDistance,
                                         ZelvoEngine::Quaternion::get_identity());
}
}  // namespace Game
