/*
 * Shows collected items out of a total on two text meshes, and only in sandbox mode, since Awake
 * otherwise switches the object off. Start subscribes to the pick event, finds the meshes and
 * fixes the total. Each event then makes Refresh read the count from ProgressStore again, so the
 * label shows what is stored at that moment and keeps no count of its own.
 */
#include "Game/MenusTwo/LevelCounterLabel.h"

#include <string>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/EpisodeCatalog.h"
#include "Game/MenusTwo/EpisodeSetButton.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelCounterLabel, Game::kGameImage, "", "LevelCounterLabel")
{
    MANAGED_FIELD(ShadowMesh);
    MANAGED_FIELD(MainMesh);
    MANAGED_FIELD(TotalText);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(OnCollected);
    MANAGED_METHOD(CounterText);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;

namespace
{
Ref<TypedEventHub<CollectiblePicked>::Handler> CollectedHandler(LevelCounterLabel* label)
{
    // Start and OnDestroy each build a new handler, so removal depends on the same object and
    // method being named. Building both here keeps them alike.
    return TypedEventHub<CollectiblePicked>::Handler::FromMethod(Ref<LevelCounterLabel>(label), &LevelCounterLabel::OnCollected);
}

Ref<Transform> CounterChild(ZelvoEngine::Component* owner, const char* name)
{
    return owner->get_transform()->Find(String::FromUtf8(name));
}
}  // namespace

bool LevelCounterLabel::ModeFlag()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && director->sandboxMode;
}

// With a total of 12, a count of 7 gives " 7/12" and a count of 10 gives "10/12": the prefix fills
// the place of the missing tens digit.
Ref<String> LevelCounterLabel::CounterText(int32_t count, const Ref<String>& total)
{
    // Appended piece by piece: a literal put before a temporary string trips a false -Wrestrict in
    // the optimised build.
    std::string counted = count < 10 ? kPrefix : "";
    counted += std::to_string(count);
    counted += kSeparator;
    Ref<String> text = String::FromUtf8(counted);
    return total ? text + total : text;
}

void LevelCounterLabel::Awake() { get_gameObject()->SetActive(ModeFlag()); }

void LevelCounterLabel::Start()
{
    TypedEventHub<CollectiblePicked>::AddListener(CollectedHandler(this));
    // The two text children are required and used unchecked, while the effect children in
    // OnCollected may be missing.
    MainMesh = CounterChild(this, kMainChild)->GetComponent<ZelvoEngine::TextMesh>();
    ShadowMesh = CounterChild(this, kShadowChild)->GetComponent<ZelvoEngine::TextMesh>();
    if (ModeFlag())
    {
        // The total is looked up once and reused by every Refresh. A level without a catalogue
        // entry shows, for example, " 3/?".
        Ref<EpisodeCatalog> catalog = EpisodeSetButton::RegistryCatalog();
        Ref<EpisodeInfo> entry = catalog ? catalog->FindEntry(LevelContext::get_Instance()->GetCurrentLevelName()) : nullptr;
        TotalText = entry ? managed::Int32::ToString(entry->totalCount) : String::FromUtf8(kFallbackTotal);
    }
    Refresh();
}

void LevelCounterLabel::OnDestroy() { TypedEventHub<CollectiblePicked>::RemoveListener(CollectedHandler(this)); }

void LevelCounterLabel::Refresh()
{
    const int32_t count = ProgressStore::GetCollectiblesFound(LevelContext::get_Instance()->GetLevelNameOrLoaded());
    MainMesh->set_text(CounterText(count, TotalText));
    // Copied from the main mesh rather than built again, so the shadow can't show another text.
    ShadowMesh->set_text(MainMesh->get_text());
}

void LevelCounterLabel::OnCollected(CollectiblePicked)
{
    Refresh();
    if (Ref<Transform> pulse = CounterChild(this, kAnimationChild))
        pulse->GetComponent<ZelvoEngine::Animation>()->Play();
    if (Ref<Transform> sparks = CounterChild(this, kParticlesChild))
        sparks->GetComponent<ZelvoEngine::ParticleSystem>()->Play(true);
}
}  // namespace Game
