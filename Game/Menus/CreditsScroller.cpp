/*
 * Scrolls the credits column by moving one transform and wrapping it between kTop and endY. Start
 * has the child sections build their lines if none exist yet, then measures how far the column
 * reaches. Update turns dragging, the wheel, leftover flick speed and the automatic roll into
 * changes of the position field, then copies that field to the transform; a method that moves the
 * column therefore has to set both. AddSample derives the flick speed from recent drag steps.
 * ClearGenerated undoes LayoutSections, finding the lines by their CreditsLine marker.
 */
#include "Game/Menus/CreditsScroller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/CreditsLine.h"
#include "Game/Menus/CreditsSection.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Animation/WrapMode.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::CreditsScrollerSample, Game::kGameImage, "", "CreditsScroller/Sample")
{
    MANAGED_FIELD(time);
    MANAGED_FIELD(delta);
}

MANAGED_REGISTER(Game::CreditsScroller, Game::kGameImage, "", "CreditsScroller")
{
    MANAGED_FIELD(frozen);
    MANAGED_FIELD(autoScroll);
    MANAGED_FIELD(lastPointer);
    MANAGED_FIELD(samples);
    MANAGED_FIELD(velocity);
    MANAGED_FIELD(position);
    MANAGED_FIELD(endY);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LayoutSections);
    MANAGED_METHOD(ClearGenerated);
    MANAGED_METHOD(ResetToTop);
    MANAGED_METHOD(JumpToEnd);
    MANAGED_METHOD(AddSample);
    MANAGED_METHOD(SetupVersionLabels);
    MANAGED_METHOD(OpenFirstLink);
    MANAGED_METHOD(OpenSecondLink);
    MANAGED_METHOD(CompareByName);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Looks at direct children only and keeps sibling order; a child without a CreditsSection is
// skipped.
std::vector<Ref<CreditsSection>> ChildSections(const Ref<Transform>& root)
{
    std::vector<Ref<CreditsSection>> sections;
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (Ref<CreditsSection> section = root->GetChild(i)->get_gameObject()->GetComponent<CreditsSection>())
            sections.push_back(section);
    return sections;
}

// One marked line in one section is enough for true, so Start never stacks a second set of lines
// over a partly built column.
bool HasGeneratedLines(const Ref<Transform>& root)
{
    for (const Ref<CreditsSection>& section : ChildSections(root))
    {
        Ref<Transform> transform = section->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            if (transform->GetChild(i)->get_gameObject()->GetComponent<CreditsLine>())
                return true;
    }
    return false;
}

// Depth is a transform's own local y negated, not summed with its parents' values. The lowest
// argument is a floor for the result: with -1 passed in and the deepest descendant at local y -30,
// the result is 30.
float LowestChildY(const Ref<Transform>& transform, float lowest)
{
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        Ref<Transform> child = transform->GetChild(i);
        lowest = std::max(lowest, -child->get_localPosition().y);
        lowest = LowestChildY(child, lowest);
    }
    return lowest;
}
}  // namespace

int32_t CreditsScroller::CompareByName(Ref<CreditsSection> a, Ref<CreditsSection> b)
{
    return managed::Compare(a->get_gameObject()->get_name(), b->get_gameObject()->get_name());
}

void CreditsScroller::LayoutSections()
{
    std::vector<Ref<CreditsSection>> sections = ChildSections(get_transform());
    // The stable sort leaves sections with equal names in sibling order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Ref<CreditsSection>& a, const Ref<CreditsSection>& b) { return CompareByName(a, b) < 0; });
    float y = 0;
    for (const Ref<CreditsSection>& section : sections)
    {
        // Build returns where the section ended. From 0, a section with three body lines returns
        // -3.5, and the gap of 2 puts the next section at -5.5.
        y = section->Build(Vector3(0, y, 0));
        y -= kSectionGap;
    }
}

void CreditsScroller::ClearGenerated()
{
    for (const Ref<CreditsSection>& section : ChildSections(get_transform()))
    {
        Ref<Transform> transform = section->get_transform();
        // Runs backwards because DestroyImmediate removes the child at once and the later ones
        // move down an index; counting upwards would skip lines.
        for (int32_t i = transform->get_childCount() - 1; i >= 0; --i)
        {
            Ref<ZelvoEngine::GameObject> child = transform->GetChild(i)->get_gameObject();
            if (child->GetComponent<CreditsLine>())
                ZelvoEngine::Object::DestroyImmediate(child.Get());
        }
    }
}

void CreditsScroller::Start()
{
    // A frozen scroller keeps its scene position and builds no lines, and endY stays at its
    // initial -1.
    if (frozen)
        return;
    Ref<Transform> transform = get_transform();
    // Sections made by the scene data alone have no lines yet: they are laid out here.
    if (!HasGeneratedLines(transform))
        LayoutSections();
    Vector3 p = transform->get_position();
    p.y = kTop;
    transform->set_position(p);
    position = p;
    // Measured after the layout, since lines built there count towards the depth. A deepest line
    // at 30 gives an endY of 42.
    endY = LowestChildY(transform, -1.0f) + kEndMargin;
}

void CreditsScroller::Update()
{
    if (frozen)
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    if (!input)
        return;
    const Vector3 pointer(input->x, input->y, input->z);
    const float dt = ZelvoEngine::Time::get_deltaTime();
    // Handled before the press below, so a release and a press in the same frame leave the roll
    // off.
    if (input->up)
        autoScroll = true;
    if (input->down)
    {
        autoScroll = false;
        if (camera)
            lastPointer = camera->ScreenToWorldPoint(pointer);
    }
    else if (input->held)
    {
        if (camera)
        {
            const Vector3 w = camera->ScreenToWorldPoint(pointer);
            const Vector3 delta = w - lastPointer;
            // Only held frames add samples, so the velocity left at release comes from the last
            // stretch of the drag.
            AddSample(delta);
            lastPointer = w;
            position.y += delta.y;
        }
    }
    else if (const float wheel = ZelvoEngine::Input::GetAxis(String::FromUtf8(kWheelAxis)); wheel != 0)
        position.y += wheel * kWheelStep;
    else if (velocity.get_magnitude() > 0.01f)
    {
        const Vector3 step = velocity * dt;
        // The exponent is the frame's length in sixtieths of a second, which makes the slowdown
        // independent of frame rate: a frame of 1/30 s multiplies the speed by 0.925 squared,
        // about 0.856.
        velocity = velocity * std::pow(kFlickKeep, dt / (1.0f / 60.0f));
        position.y += step.y;
    }
    if (autoScroll)
        position.y += dt * kRollSpeed;
    // Passing either limit jumps to the opposite one, so the column can be dragged or rolled round
    // endlessly in both directions.
    if (position.y < kTop)
        position.y = endY;
    else if (position.y > endY)
        position.y = kTop;
    get_transform()->set_position(position);
}

// Sets velocity to the summed drag steps of the last kSampleSeconds divided by the time they span.
// Steps of 0.1 at 0.00, 0.04 and 0.08 s give 0.3 / 0.08 = 3.75 units per second.
void CreditsScroller::AddSample(Vector3 delta)
{
    const float now = ZelvoEngine::Time::get_time();
    while (samples->get_Count() > 0 && samples->Peek()->time < now - kSampleSeconds)
        samples->Dequeue();
    Ref<CreditsScrollerSample> sample = managed::New<CreditsScrollerSample>();
    sample->time = now;
    sample->delta = delta;
    samples->Enqueue(sample);
    Vector3 sum;
    for (const Ref<CreditsScrollerSample>& s : *samples)
        sum = sum + s->delta;
    // Peek always finds a sample, as one was just queued. If it is the only one the span is 0, and
    // the sum is used as it is to avoid dividing by zero.
    const float span = now - samples->Peek()->time;
    velocity = span > 0 ? sum / span : sum;
}

void CreditsScroller::ResetToTop()
{
    if (frozen)
        return;
    autoScroll = true;
    position = Vector3(position.x, kTop, position.z);
    get_transform()->set_position(position);
}

void CreditsScroller::JumpToEnd()
{
    if (frozen)
        return;
    // Takes x and z from the transform and leaves autoScroll alone. While the column rolls, the
    // next step passes endY and wraps to kTop.
    const Vector3 current = get_transform()->get_position();
    position = Vector3(current.x, endY, current.z);
    get_transform()->set_position(position);
}

void CreditsScroller::SetupVersionLabels()
{
    Ref<String> version = GameConfig::get_StringB();
    if (DebugUtil::IsDebugBuild())
        version = version + String::FromUtf8(kVersionSeparator) + GameConfig::get_StringC();
    for (const char* name : kVersionLabels)
    {
        Ref<ZelvoEngine::GameObject> label = ZelvoEngine::GameObject::Find(String::FromUtf8(name));
        // A label that is absent is skipped, so the other one is still filled in.
        if (!label)
            continue;
        if (Ref<ZelvoEngine::Animation> animation = label->get_animation())
        {
            animation->set_wrapMode(static_cast<ZelvoEngine::WrapMode>(2));
            animation->Play(String::FromUtf8(kVersionClip));
        }
        if (Ref<ZelvoEngine::TextMesh> mesh = label->GetComponent<ZelvoEngine::TextMesh>())
            mesh->set_text(String::FromUtf8(kVersionPrefix) + version);
    }
}

void CreditsScroller::OpenFirstLink() { GameConfig::OpenLink(6); }
void CreditsScroller::OpenSecondLink() { GameConfig::OpenLink(7); }
}  // namespace Game
