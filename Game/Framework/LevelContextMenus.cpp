// LevelContext: the operations the selection screens call (the level grid's episode, the menu
// background).
#include "Game/Framework/LevelContext.h"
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

Ref<GameObject> LoadPrefab(const Ref<String>& path) { return managed::As<GameObject>(ZelvoEngine::Resources::Load(path)); }
}  // namespace

void LevelContext::SpawnMenuBackground()
{
    Ref<String> stored = SaveFileStoreHost::sharedStore
                             ? SaveFileStoreHost::GetString(String::FromUtf8(kBackgroundNameKey), String::Empty())
                             : String::Empty();
    Ref<GameObject> prefab;
    if (stored && stored->get_Length() > 0)
        prefab = LoadPrefab(String::FromUtf8(kBackgroundPrefix) + stored);
    if (!prefab)
        prefab = LoadPrefab(String::FromUtf8(kDefaultBackground));
    if (prefab)
        ZelvoEngine::Object::Instantiate(prefab.Get(), ZelvoEngine::Vector3(0, 0, 1) * kBackgroundDistance,
                                         ZelvoEngine::Quaternion::get_identity());
}
}  // namespace Game
