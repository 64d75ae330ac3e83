/*
 * Start checks the settings and records the rest position and scale, and Update advances three
 * separate phases and rebuilds position and scale from those records. Since nothing is added to
 * the previous frame's result, errors do not build up, but world position or scale set from
 * elsewhere is overwritten on the next frame. The children's tilt is the exception: it blends on
 * from their current angle.
 */
#include "Game/Utility/HoverMotion.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::HoverMotion, Game::kGameImage, "", "HoverMotion")
{
    MANAGED_FIELD(useRealTime);
    MANAGED_FIELD(bobAmplitude);
    MANAGED_FIELD(bobSpeed);
    MANAGED_FIELD(swayAmplitude);
    MANAGED_FIELD(swaySpeed);
    MANAGED_FIELD(bobPhaseStart);
    MANAGED_FIELD(swayPhaseStart);
    MANAGED_FIELD(pulseAmplitude);
    MANAGED_FIELD(pulseSpeed);
    MANAGED_FIELD(pulsePhaseStart);
    MANAGED_FIELD(startPosition).Private();
    MANAGED_FIELD(startScale).Private();
    MANAGED_FIELD(bobPhase).Private();
    MANAGED_FIELD(swayPhase).Private();
    MANAGED_FIELD(pulsePhase).Private();
    MANAGED_FIELD(lastRealTime).Private();
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kLargest = 1.0e6f;

// Takes off one full turn past pi, which leaves the sine unchanged and keeps the phase small
// enough to stay precise: 3.1 plus 0.1 becomes about -3.083.
float Advance(float phase, float by)
{
    phase += by;
    if (phase > kPi)
        phase -= 2.0f * kPi;
    return phase;
}
}  // namespace

void HoverMotion::CheckSettings()
{
    struct Setting
    {
        float* value;
        float fallback;
        const char* name;
    };
    // Holds pointers to the fields, so the loop writes each checked value back in place. The
    // fallbacks repeat the defaults in the header; change both together.
    const Setting settings[] = {{&bobAmplitude, 0, "bobAmplitude"},       {&bobSpeed, 0, "bobSpeed"},
                                {&swayAmplitude, 0, "swayAmplitude"},     {&swaySpeed, 0, "swaySpeed"},
                                {&bobPhaseStart, 0, "bobPhaseStart"},     {&swayPhaseStart, 0, "swayPhaseStart"},
                                {&pulseAmplitude, 1.5f, "pulseAmplitude"}, {&pulseSpeed, 0, "pulseSpeed"},
                                {&pulsePhaseStart, 1.0f, "pulsePhaseStart"}};
    for (const Setting& setting : settings)
        *setting.value = CheckSetting(*setting.value, -kLargest, kLargest, setting.fallback, setting.name, this);
}

void HoverMotion::Start()
{
    CheckSettings();
    cachedTransform = get_transform();
    startPosition = cachedTransform->get_position();
    startScale = cachedTransform->get_localScale();
    bobPhase = bobPhaseStart;
    swayPhase = swayPhaseStart;
    pulsePhase = pulsePhaseStart;
    lastRealTime = ZelvoEngine::Time::get_realtimeSinceStartup();
}

float HoverMotion::NextStep()
{
    if (!useRealTime)
        return ZelvoEngine::Time::get_deltaTime();
    const float now = ZelvoEngine::Time::get_realtimeSinceStartup();
    const float gap = now - lastRealTime;
    // Stored before the gap is judged, so one long stall is not counted again on the next frame.
    lastRealTime = now;
    // A gap of 0.1 is used as it is; a gap of 0.5, or one of zero or less, becomes 0.05, so the
    // motion does not jump after a stall.
    return gap > 0 && gap <= kLongestRealStep ? gap : kStallStep;
}

void HoverMotion::Update()
{
    if (!cachedTransform)
        return;
    const float step = NextStep();
    bobPhase = Advance(bobPhase, step * bobSpeed);
    swayPhase = Advance(swayPhase, step * swaySpeed);
    // Must be read before the new position is set, as the difference tells whether the object is
    // sinking.
    const float previousY = cachedTransform->get_position().y;
    const Vector3 position = startPosition + cachedTransform->get_up() * (Mathf::Sin(bobPhase) * bobAmplitude) +
                             cachedTransform->get_right() * (Mathf::Sin(swayPhase) * swayAmplitude);
    cachedTransform->set_position(position);
    const float tilt = previousY - position.y > 0 ? kSinkingTilt : 0.0f;
    for (int32_t i = 0; i < cachedTransform->get_childCount(); ++i)
    {
        Ref<ZelvoEngine::Transform> child = cachedTransform->GetChild(i);
        // A plain blend of the Euler x in 0 to 360: a child at 350 turns back through 180.
        const float x = Mathf::Lerp(child->get_eulerAngles().x, tilt, step * bobSpeed);
        // World angles: y and z are forced to 0 on every child each frame.
        child->set_eulerAngles(Vector3(x, 0, 0));
    }
    pulsePhase = Advance(pulsePhase, step * pulseSpeed);
    // The factor swings around the starting scale: amplitude 0.5 gives 0.5 to 1.5 times it.
    cachedTransform->set_localScale(startScale + startScale * (Mathf::Sin(pulsePhase) * pulseAmplitude));
}
}  // namespace Game
