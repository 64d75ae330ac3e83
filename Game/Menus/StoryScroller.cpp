/*
 * Moves a tall content object up and down, with contentPosition as the master copy that Update
 * writes to the transform. Each frame takes one source of movement, in the order press, drag,
 * wheel, leftover flick, and then adds the automatic roll if it is on. Drag steps pass through
 * PushSample, which turns them into the velocity the flick uses after release. OnContinue stands
 * apart and chooses the next scene.
 */
#include "Game/Menus/StoryScroller.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PixelSprite.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::StoryScrollerSample, Game::kGameImage, "", "StoryScroller/Sample")
{
    MANAGED_FIELD(time);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}

MANAGED_REGISTER(Game::StoryScroller, Game::kGameImage, "", "StoryScroller")
{
    MANAGED_FIELD(continueMode);
    MANAGED_FIELD(frameObject);
    MANAGED_FIELD(content);
    MANAGED_FIELD(contentPosition);
    MANAGED_FIELD(autoScroll);
    MANAGED_FIELD(lastTouchWorld);
    MANAGED_FIELD(samples);
    MANAGED_FIELD(velocity);
    MANAGED_FIELD(frameHeight);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(PushSample);
    MANAGED_METHOD(OnContinue);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Time;
using ZelvoEngine::Vector3;

namespace
{
float SpriteHeight(const Ref<ZelvoEngine::GameObject>& object)
{
    Ref<PixelSprite> sprite = object ? object->GetComponent<PixelSprite>() : Ref<PixelSprite>();
    return sprite ? sprite->GetLocalSize().y : 0.0f;
}
}  // namespace

float StoryScroller::ContentHeight() { return SpriteHeight(content); }

void StoryScroller::Start()
{
    autoScroll = true;
    // A content height of 40 gives -20 - 10 + 3 = -27.
    contentPosition = Vector3(0, -ContentHeight() / 2 - 10 + 3, 0);
    frameHeight = SpriteHeight(frameObject);
}

void StoryScroller::Update()
{
    if (!content)
        return;
    // The scale is the screen's aspect relative to 4:3, so it is 1 on a 4:3 screen and about 1.33
    // on 16:9.
    const float a = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height()) /
                    1.3333334f;
    Ref<ZelvoEngine::Transform> transform = content->get_transform();
    transform->set_localScale(Vector3(a, a, a));
    const float h = ContentHeight();
    const float upper = h / 2 - 10 + a * 1.3f * frameHeight;
    float y = contentPosition.y;
    // While the content is still rolling in, y lies below 10 - h / 2 and becomes the lower limit
    // itself. With h = 40 and y = -27 the limit is -27, not -10; without the min, the first drag
    // would jump the content up by 17.
    const float lower = std::min(10 - h / 2, y);
    Ref<InputState> input = InputRouter::GetActiveInput();
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    const Vector3 touch = input ? Vector3(input->x, input->y, input->z) : Vector3();
    const float wheel = ZelvoEngine::Input::GetAxis(String::FromUtf8(kWheelAxis));
    if (input && input->up)
        autoScroll = true;
    if (input && input->down)
    {
        autoScroll = false;
        if (camera)
            lastTouchWorld = camera->ScreenToWorldPoint(touch);
    }
    else if (input && input->held && camera)
    {
        const Vector3 w = camera->ScreenToWorldPoint(touch);
        PushSample(w - lastTouchWorld);
        // std::clamp needs its low bound not above its high one, which short content could break,
        // hence the max.
        y = std::clamp(y + (w - lastTouchWorld).y, lower, std::max(lower, upper));
        lastTouchWorld = w;
    }
    else if (wheel != 0)
        y = std::clamp(y - kWheelStep * wheel, lower, std::max(lower, upper));
    else if (velocity.get_magnitude() > 0.01f)
    {
        const float dt = Time::get_deltaTime();
        // Only the vertical part of the flick moves the content, though the test above uses the
        // full length.
        y = std::clamp(y + velocity.y * dt, lower, std::max(lower, upper));
        // The exponent makes the slowdown independent of frame rate: a frame of a thirtieth of a
        // second multiplies by 0.925 twice, about 0.856.
        velocity = velocity * std::pow(kFlickKeep, dt / 0.016666668f);
    }
    if (autoScroll)
        y = std::min(y + kRollSpeed * Time::get_deltaTime(), upper);
    contentPosition.y = y;
    transform->set_position(contentPosition);
}

void StoryScroller::PushSample(Vector3 delta)
{
    const float now = Time::get_time();
    // Steps older than a tenth of a second are dropped, so the velocity reflects the end of the
    // drag and not its whole course.
    while (samples->get_Count() > 0 && samples->Peek()->time < now - kSampleSeconds)
        samples->Dequeue();
    Ref<StoryScrollerSample> sample = managed::New<StoryScrollerSample>();
    sample->time = now;
    sample->x = delta.x, sample->y = delta.y, sample->z = delta.z;
    samples->Enqueue(sample);
    Vector3 sum;
    float oldest = now;
    for (const Ref<StoryScrollerSample>& s : *samples)
    {
        sum = sum + Vector3(s->x, s->y, s->z);
        oldest = std::min(oldest, s->time);
    }
    const float span = now - oldest;
    // Three steps of 0.5 at 1.02, 1.05 and 1.08 s add up to 1.5 over 0.06 s, or 25 units a second.
    // A lone sample has no span, and its plain step is used to avoid dividing by zero.
    velocity = span > 0 ? sum / span : sum;
}

void StoryScroller::OnContinue()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (continueMode == 1)
    {
        // Mode 1 leaves without touching the seen flag; only mode 0 reads and sets it.
        LevelContext::LoadFixedScene(true);
        return;
    }
    if (continueMode != 0)
        return;
    Ref<String> level = context ? context->GetLevelNameOrLoaded() : ZelvoEngine::Application::get_loadedLevelName();
    Ref<String> key = level + String::FromUtf8(kSeenSuffix);
    if (ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) == 1)
        LevelContext::LoadNamedScene(context ? context->get_ReturnScene() : String::Empty(), true);
    else if (context)
        context->StartLevel(0);
    // Written after the test above, since setting it first would make a first visit look like a
    // repeat.
    ProgressStore::SetInt(key, 1, ProgressStore::LocalStore);
}
}  // namespace Game
