/*
 * Builds a goal's row and animates its change to achieved. ShowGoal reads a goal object, or the
 * one a challenge holds, and creates the icon pieces and the time text; SetReward sets the reward
 * icons. Pop starts a two-phase animation that Update runs: the row grows, switches look through
 * ShowAchieved, then shrinks back. The flag achievedShown carries the result over to a Start that
 * runs later.
 */
#include "Game/MenusTwo/GoalRow.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/GoalObject.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::GoalRow, Game::kGameImage, "", "GoalRow")
{
    MANAGED_FIELD(achievedLook).Private();
    MANAGED_FIELD(shrinking).Private();
    MANAGED_FIELD(popping).Private();
    MANAGED_FIELD(timer).Private();
    MANAGED_FIELD(achievedShown).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Pop);
    MANAGED_METHOD(ShowAchieved);
    MANAGED_METHOD(ShowGoal);
    MANAGED_METHOD(SetReward);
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
// Accepts a null parent, so look-ups can be chained without a check at each level.
Ref<Transform> Child(const Ref<Transform>& parent, const char* name)
{
    return parent ? parent->Find(String::FromUtf8(name)) : nullptr;
}

void SetRendererEnabled(const Ref<GameObject>& object, bool enabled)
{
    if (Ref<ZelvoEngine::Renderer> renderer = object ? object->get_renderer() : nullptr)
        renderer->set_enabled(enabled);
}

void SetText(const Ref<Transform>& holder, const Ref<String>& text)
{
    if (Ref<ZelvoEngine::TextMesh> label = holder ? holder->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr)
        label->set_text(text);
}

// The description a goal shows: a goal object itself, or a challenge's; a timed goal's limit.
Ref<GoalObject> DescriptionOf(const Ref<ZelvoEngine::Object>& goal, bool& timed, float& timeLimit)
{
    // Both outputs are set before any return, so the caller never reads leftover values.
    timed = false;
    timeLimit = 0;
    if (Ref<GoalObject> object = managed::As<GoalObject>(goal))
    {
        timed = object->IsTimed();
        timeLimit = object->timeLimit;
        return object;
    }
    Ref<LevelChallenge> challenge = managed::As<LevelChallenge>(goal);
    if (!challenge)
        return nullptr;
    timed = challenge->kind == LevelChallenge::kTimeKind;
    if (timed)
        timeLimit = challenge->GetTimeLimit();
    // Null when the challenge holds something other than a goal object; ShowGoal then builds
    // nothing, even for a timed challenge.
    return managed::As<GoalObject>(challenge->displaySlots);
}
}  // namespace

Ref<GameObject> GoalRow::FindAchievedLook()
{
    Ref<Transform> child = Child(get_transform(), kAchievedName);
    return child ? child->get_gameObject() : nullptr;
}

void GoalRow::Start()
{
    achievedLook = FindAchievedLook();
    SetRendererEnabled(achievedLook, achievedShown);
    // Clears both phases, so a pop has to be requested after Start has run.
    shrinking = false;
    popping = false;
}

void GoalRow::Pop()
{
    popping = true;
    timer = kPhaseSeconds;
}

void GoalRow::ShowAchieved()
{
    // The panel may call this before Start has looked up the child.
    if (!achievedLook)
        achievedLook = FindAchievedLook();
    // Only the row's renderer goes off. The object has to stay active, or Update would stop before
    // the shrink phase and the achieved child would vanish with it.
    SetRendererEnabled(get_gameObject(), false);
    SetRendererEnabled(achievedLook, true);
    achievedShown = true;
}

void GoalRow::Update()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    Ref<Transform> transform = get_transform();
    if (popping)
    {
        // With frames of 0.1 s, a row at scale 1 grows to 1.1 and 1.2, and the third frame finds
        // the timer used up and switches the look. That frame returns before the timer is reduced,
        // so the shrink phase gets its full 0.2 s.
        if (timer <= 0)
        {
            popping = false;
            shrinking = true;
            timer = kPhaseSeconds;
            ShowAchieved();
            return;
        }
        transform->set_localScale(transform->get_localScale() + Vector3(dt, dt, dt));
    }
    else if (shrinking)
    {
        if (timer <= 0)
        {
            shrinking = false;
            timer = 0;
            return;
        }
        // Skips a step that would take the row below its normal size: at 1.05 a step of 0.1 would
        // give 0.95. Only x is tested, which relies on the three axes having equal scale.
        if (transform->get_localScale().x - dt >= 1)
            transform->set_localScale(transform->get_localScale() - Vector3(dt, dt, dt));
    }
    else
        return;
    timer -= dt;
}

void GoalRow::ShowGoal(Ref<GoalRow> row, Ref<ZelvoEngine::Object> goal)
{
    bool timed = false;
    float timeLimit = 0;
    Ref<GoalObject> description = DescriptionOf(goal, timed, timeLimit);
    if (!row || !description)
        return;
    // A description without an icon list skips the loop but can still get its time text.
    for (int32_t i = 0; description->icons && i < description->icons->get_Count(); ++i)
    {
        Ref<GoalIconEntry> entry = description->icons->get_Item(i);
        if (!entry || !entry->prefab)
            continue;
        Ref<GameObject> piece = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(entry->prefab.Get()));
        Ref<Transform> transform = piece->get_transform();
        // The false keeps the piece's local values instead of its world placement, so the position
        // and scale set below are relative to the row.
        transform->SetParent(row->get_transform(), false);
        transform->set_localPosition(Vector3(entry->x, entry->y, entry->z));
        if (Ref<ZelvoEngine::Renderer> renderer = piece->get_renderer())
        {
            Ref<ZelvoEngine::Material> current = managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial());
            const bool lit = current && managed::StartsWith(current->get_name(), String::FromUtf8(kLitPrefix));
            // A missing material resource leaves the piece's own.
            if (Ref<ZelvoEngine::Object> material = ZelvoEngine::Resources::Load(String::FromUtf8(lit ? kLitMaterialPath : kPlainMaterialPath)))
                renderer->set_sharedMaterial(material);
        }
        transform->set_localScale(Vector3(entry->scale, entry->scale, 1));
        // The piece is seen by the row's camera.
        piece->set_layer(row->get_gameObject()->get_layer());
    }
    if (!timed)
        return;
    // The minutes and seconds of the time span, in whole milliseconds.
    const int64_t milliseconds = std::llround(static_cast<double>(timeLimit) * 1000.0);
    // 125.5 s gives 125500 ms and shows 02:05:00. Rounding first lets a float such as 59.9999 show
    // as 01:00:00 and not 00:59:00. Minutes wrap at 60, as hours have no place in the format.
    Ref<String> text = managed::Format(kTimeFormat, static_cast<int32_t>(milliseconds / 60000 % 60),
                                       static_cast<int32_t>(milliseconds / 1000 % 60));
    Ref<Transform> time = Child(row->get_transform(), kTimeName);
    SetText(time, text);
    // The shadow is a child of the time object, so it must get the same text for the two to match.
    SetText(Child(time, kShadowName), text);
}

void GoalRow::SetReward(Ref<GoalRow> row, bool show, int32_t amount, bool reparent)
{
    Ref<Transform> reward = row ? Child(row->get_transform(), kRewardName) : nullptr;
    if (!reward)
        return;
    reward->get_gameObject()->SetActive(show);
    if (show)
        for (int32_t k = 1; k <= kRewardIcons; ++k)
            if (Ref<Transform> icon = reward->Find(managed::Format(kRewardIconFormat, k)))
                icon->get_gameObject()->SetActive(k <= amount);
    // Moves the reward beside the row with its world placement kept, so the row's pop no longer
    // scales it. Later calls look for it under the row and then find nothing, so this has to be
    // the last change made through SetReward.
    if (reparent)
        reward->SetParent(row->get_transform()->get_parent(), true);
}
}  // namespace Game
