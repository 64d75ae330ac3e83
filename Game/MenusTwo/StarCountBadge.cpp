/*
 * Plays a badge once, from its hidden start to its deactivation. Start puts the badge far below
 * its resting point, fetches the material to fade, writes the count and launches CreateFlyRoutine,
 * which then advances one step per frame. The routine uses Badge and BadgeMaterial without checks,
 * so Start has to fill them first.
 */
#include "Game/MenusTwo/StarCountBadge.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::StarCountBadge, Game::kGameImage, "", "StarCountBadge")
{
    MANAGED_FIELD(CounterKind);
    MANAGED_FIELD(MaxCount);
    MANAGED_FIELD(Badge);
    MANAGED_FIELD(BadgeMaterial);
    MANAGED_FIELD(Alpha);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(CreateFlyRoutine);
    MANAGED_METHOD(CountText);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// A count of 7 out of 45 gives " 7/45" and 12 gives "12/45", so both take the same number of
// characters.
Ref<String> StarCountBadge::CountText(int32_t count, int32_t maxCount)
{
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a text literal plus a temporary.
    std::string text = count < 10 ? kLeadingText : "";
    text += std::to_string(count);
    text += kSeparator;
    text += std::to_string(maxCount);
    return String::FromUtf8(text);
}

void StarCountBadge::Start()
{
    Badge = get_transform()->Find(String::FromUtf8(kBadgeChild));
    Badge->set_localPosition(Vector3(0, kStartY, 0));
    BadgeMaterial = managed::Cast<ZelvoEngine::Material>(
        get_transform()->Find(String::FromUtf8(kFadeChild))->GetComponent<ZelvoEngine::Renderer>()->get_material());
    // A kind other than 0 or 1 shows a count of 0.
    const int32_t count = CounterKind == 0 ? ProgressStore::GetCounterA() : (CounterKind == 1 ? ProgressStore::GetCounterB() : 0);
    get_transform()->Find(String::FromUtf8(kCountChild))->GetComponent<ZelvoEngine::TextMesh>()->set_text(CountText(count, MaxCount));
    StartCoroutine(CreateFlyRoutine());
}

void StarCountBadge::SetAlpha(float alpha)
{
    BadgeMaterial->SetColor(String::FromUtf8(kColorProperty), ZelvoEngine::Color(1, 1, 1, alpha));
}

managed::IEnumerator StarCountBadge::CreateFlyRoutine()
{
    Alpha = 0;
    // At a rate of 4 per second the fade takes about a quarter of a second; its last step may
    // carry Alpha a little past 1.
    do
    {
        Alpha += ZelvoEngine::Time::get_deltaTime() * kFadeRate;
        SetAlpha(Alpha);
        co_yield Ref<managed::Object>();
    } while (Alpha < 1);
    while (Badge->get_localPosition().y < -0.01f)
    {
        const Vector3 at = Badge->get_localPosition();
        // at.y is negative here, so the subtraction moves the badge up, by less as it nears 0: at
        // y -17 and a frame of 0.02 s the step is 1.36 units.
        Badge->set_localPosition(at - Vector3::get_up() * (at.y * ZelvoEngine::Time::get_deltaTime() * kGlideRate));
        co_yield Ref<managed::Object>();
    }
    // The resting height has to be above 0: the next loop's step is proportional to y, so from 0
    // the badge would never leave.
    Badge->set_localPosition(Vector3(0, kRestY, 0));
    while (Badge->get_localPosition().y < kOutY)
    {
        const Vector3 at = Badge->get_localPosition();
        Badge->set_localPosition(at + Vector3::get_up() * (at.y * ZelvoEngine::Time::get_deltaTime() * kFlyRate));
        co_yield Ref<managed::Object>();
    }
    while (Alpha > 0)
    {
        Alpha -= ZelvoEngine::Time::get_deltaTime() * kFadeRate;
        SetAlpha(Alpha);
        co_yield Ref<managed::Object>();
    }
    get_gameObject()->SetActive(false);
}
}  // namespace Game
