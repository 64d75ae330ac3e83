/*
 * Counts a displayed coin amount towards a target, a step at a time. Refresh copies the target
 * from the store and AddToTarget shifts it; Update then closes the gap between TargetValue and
 * ShownValue, and the counting loop sounds until they are equal. NextStepTime holds back the
 * steps, and several methods move it. PlaceAt reuses Instance or makes a counter from the prefab,
 * then positions and shows it. The sparkle runs beside this as a coroutine that Update starts
 * whenever SparkleRunning is clear.
 */
#include "Game/MenusTwo/CurrencyCounter.h"

#include <cstdlib>
#include <string>

#include "Game/Contraption/CoinSpawner.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::CurrencyCounter, Game::kGameImage, "", "CurrencyCounter")
{
    MANAGED_FIELD(OffsetAbove);
    MANAGED_FIELD(OffsetBelow);
    MANAGED_FIELD(Labels);
    MANAGED_FIELD(TargetValue);
    MANAGED_FIELD(ShownValue);
    MANAGED_FIELD(StepInterval);
    MANAGED_FIELD(NextStepTime);
    MANAGED_FIELD(CoinSpawner);
    MANAGED_FIELD(Sparkle);
    MANAGED_FIELD(ClickArea);
    MANAGED_FIELD(CountingSound);
    MANAGED_FIELD(SparkleRunning);
    MANAGED_STATIC_FIELD(LastOffset);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(AddToTarget);
    MANAGED_METHOD(SpawnCoins);
    MANAGED_METHOD(get_CoinSpawner);
    MANAGED_METHOD(get_OffsetAbove);
    MANAGED_METHOD(get_OffsetBelow);
    MANAGED_METHOD(SetInteractive);
    MANAGED_METHOD(SetVisible);
    MANAGED_METHOD(ResetStatics);
    MANAGED_METHOD(PlaceAt);
    MANAGED_METHOD(SparkleRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// In the return type CoinSpawner names the class, as lookup there is still in the namespace; in
// the body it names the field. Inside members the class therefore has to be written
// Game::CoinSpawner.
Ref<CoinSpawner> CurrencyCounter::get_CoinSpawner() const { return CoinSpawner; }

ZelvoEngine::Vector3 CurrencyCounter::LastOffset;
Ref<CurrencyCounter> CurrencyCounter::Instance;

namespace
{
// Counting steps are timed in real time, while the pitch and the sparkle advance by deltaTime.
float RealNow() { return ZelvoEngine::Time::get_realtimeSinceStartup(); }

Vector3 HiddenScale()
{
    return Vector3(CurrencyCounter::kHiddenScale, CurrencyCounter::kHiddenScale, CurrencyCounter::kHiddenScale);
}
}  // namespace

void CurrencyCounter::Awake()
{
    Instance = Ref<CurrencyCounter>(this);
    CoinSpawner = GetComponent<Game::CoinSpawner>();
    if (CoinSpawner)
        CoinSpawner->owner = Ref<CurrencyCounter>(this);
    Ref<Transform> transform = get_transform();
    Sparkle = transform->Find(String::FromUtf8(kSparkleName));
    ClickArea = transform->Find(String::FromUtf8(kClickAreaName));
}

void CurrencyCounter::Start()
{
    if (InputRouter::get_Instance())
    {
        if (Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera())
        {
            Ref<Transform> transform = get_transform();
            const Vector3 position = transform->get_position();
            // Keeps x and y and sets the depth from the camera: a camera at z -10 puts the counter
            // at z -9.
            transform->set_position(Vector3(position.x, position.y, camera->get_transform()->get_position().z + 1));
        }
    }
    NextStepTime = RealNow() + kStartDelay;
    Refresh(true);
}

void CurrencyCounter::OnDisable()
{
    // A sparkle coroutine cut off by deactivation never reaches the line that clears the flag, so
    // it is cleared here; otherwise Update would not start the sparkle again. The scale is reset
    // because the cut may come in mid-pop.
    SparkleRunning = false;
    if (Sparkle)
        Sparkle->set_localScale(HiddenScale());
}

int32_t CurrencyCounter::StepFor(int32_t difference)
{
    // Each range stays below the difference that selects it, so a step cannot pass the target. A
    // difference of 1234 gives a step of 500 to 999 and leaves at least 235; the last five coins
    // go one by one.
    if (difference > 1000)
        return ZelvoEngine::Random::Range(500, 1000);
    if (difference > 100)
        return ZelvoEngine::Random::Range(50, 100);
    if (difference > 20)
        return ZelvoEngine::Random::Range(10, 20);
    if (difference > 5)
        return ZelvoEngine::Random::Range(1, 5);
    return 1;
}

void CurrencyCounter::Update()
{
    if (!SparkleRunning)
        StartCoroutine(SparkleRoutine());
    if (TargetValue != ShownValue && RealNow() >= NextStepTime && Labels)
    {
        // Timed from now, not from the last due time, so a frame takes at most one step: with an
        // interval of 0.02 s, longer frames slow the count and cause no burst.
        NextStepTime = RealNow() + StepInterval;
        const int32_t step = StepFor(std::abs(TargetValue - ShownValue));
        ShowValue(TargetValue > ShownValue ? ShownValue + step : ShownValue - step);
    }
    if (TargetValue != ShownValue)
        UpdateCountingSound();
    else if (CountingSound)
        StopCountingSound();
}

void CurrencyCounter::ShowValue(int32_t value)
{
    ShownValue = value;
    Ref<String> text = String::FromUtf8(std::to_string(value));
    for (int32_t i = 0; i < Labels->GetLength(); ++i)
        LabelText::Show((*Labels)[i], text);
}

void CurrencyCounter::UpdateCountingSound()
{
    if (!CountingSound)
    {
        Ref<SoundPlayer> player = SoundPlayer::get_Instance();
        Ref<GameDataRegistry> gameData = SceneRefs::GetGameData();
        Ref<ZelvoEngine::AudioSource> loop = gameData && gameData->soundLibrary ? gameData->soundLibrary->countingLoop : nullptr;
        // A counter without a sound player or a counting sound counts silently.
        if (!player || !loop)
            return;
        CountingSound = player->PlayLoop(loop, get_transform())->GetComponent<ZelvoEngine::AudioSource>();
        if (!CountingSound)
            return;
    }
    // Update calls this only while the values differ, so a difference not above zero means
    // counting down. The pitch covers a deltaTime share of the remaining way each frame: from 1
    // towards 1.5, a frame of 0.02 s gives 1.01.
    const float towards = TargetValue - ShownValue <= 0 ? kPitchDown : kPitchUp;
    CountingSound->set_pitch(ZelvoEngine::Mathf::Lerp(CountingSound->get_pitch(), towards, ZelvoEngine::Time::get_deltaTime()));
}

void CurrencyCounter::StopCountingSound()
{
    Ref<ZelvoEngine::AudioSource> source = CountingSound;
    Ref<ZelvoEngine::GameObject> clone = source->get_gameObject();
    if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        player->StopLoopAndForget(clone);
    source->set_pitch(1);
    // Forgetting the source makes the next count ask the player for a new loop.
    CountingSound = nullptr;
}

void CurrencyCounter::Refresh(bool snap)
{
    // The store is loaded once it is open.
    if (!Labels || !ProgressStore::Store)
        return;
    // The stored amount replaces the target, including anything AddToTarget put on it. Without
    // snap the labels keep their value, and Update counts from there, with the first step due at
    // once.
    TargetValue = ProgressStore::GetCoins();
    NextStepTime = RealNow();
    if (snap)
        ShowValue(TargetValue);
}

void CurrencyCounter::SpawnCoins(Ref<Transform> origin, int32_t count, float delay)
{
    if (!CoinSpawner || count <= 0 || GameConfig::IsStringAEqualToLiteral())
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        // Normalizing keeps only the random direction, so the speed comes from the range alone:
        // direction (0.6, 0.8) at 20 gives (12, 16).
        const ZelvoEngine::Vector2 direction =
            ZelvoEngine::Random::get_insideUnitCircle().get_normalized() * ZelvoEngine::Random::Range(20.0f, 25.0f);
        CoinSpawner->Launch(origin, Vector3(direction.x, direction.y, 0), delay);
    }
}

void CurrencyCounter::SetInteractive(bool on)
{
    if (ClickArea)
        ClickArea->get_gameObject()->SetActive(on);
    if (Ref<ZelvoEngine::Collider> collider = get_collider())
        collider->set_enabled(on);
    // Becoming interactive postpones the next counting step; switching off leaves the timing as it
    // was.
    if (on)
        NextStepTime = RealNow() + kStartDelay;
}

void CurrencyCounter::SetVisible(bool show) { get_gameObject()->SetActive(show && !GameConfig::IsStringAEqualToLiteral()); }

void CurrencyCounter::ResetStatics()
{
    LastOffset = Vector3::get_zero();
    Instance = nullptr;
}

Ref<CurrencyCounter> CurrencyCounter::PlaceAt(Ref<Transform> anchor, int32_t placement, bool interactive)
{
    Ref<CurrencyCounter> counter = Instance;
    if (!counter)
    {
        Ref<ZelvoEngine::Object> prefab = ZelvoEngine::Resources::Load(String::FromUtf8(kPrefabPath),
                                                                         managed::TypeObjectOf<ZelvoEngine::GameObject>());
        if (!prefab)
            return nullptr;
        Ref<ZelvoEngine::GameObject> clone = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        counter = clone->GetComponent<CurrencyCounter>();
        if (!counter)
            return nullptr;
    }
    // LastOffset is static, so another placement value repeats the last offset even for a new
    // counter. With the default offsets and an anchor at (3, 2, 0), placement 1 gives (3, 3, 0)
    // and placement 2 gives (3, 0, 0).
    if (placement == 1)
        LastOffset = Vector3::get_up() * counter->OffsetAbove;
    else if (placement == 2)
        LastOffset = Vector3::get_down() * counter->OffsetBelow;
    counter->get_transform()->set_position(anchor->get_position() + LastOffset);
    counter->SetInteractive(interactive);
    counter->SetVisible(true);
    if (Ref<ZelvoEngine::Animation> animation = counter->get_animation())
    {
        // Rewinding first makes the animation start from its beginning even if it is still
        // playing.
        animation->Rewind();
        animation->Play();
    }
    return counter;
}

managed::IEnumerator CurrencyCounter::SparkleRoutine()
{
    if (SparkleRunning || !Sparkle)
        co_return;
    SparkleRunning = true;
    float elapsed = 0;
    while (elapsed < 1)
    {
        elapsed += ZelvoEngine::Time::get_deltaTime();
        // Over one second the sparkle turns 540 degrees, one and a half turns. It grows in the
        // first half and shrinks in the second: at 0.25 s and again at 0.75 s it is at about half
        // size.
        Sparkle->set_localEulerAngles(Vector3(0, 0, elapsed * 540));
        Sparkle->set_localScale(elapsed <= 0.5f ? Vector3::Lerp(HiddenScale(), Vector3::get_one(), elapsed * 2)
                                                : Vector3::Lerp(Vector3::get_one(), HiddenScale(), (elapsed - 0.5f) * 2));
        co_yield Ref<managed::Object>();
    }
    Sparkle->set_localScale(HiddenScale());
    // The flag stays set through this pause, which is what spaces the pops, since Update starts a
    // new run as soon as it is clear.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(ZelvoEngine::Random::Range(10.0f, 15.0f));
    SparkleRunning = false;
}
}  // namespace Game
