/*
 * Shows one of two named child objects according to the stored recording setting. Start looks the
 * children up once, and a press flips the stored value and then shows it.
 */
#include "Game/Menus/RecordingToggle.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::RecordingToggle, Game::kGameImage, "", "RecordingToggle")
{
    MANAGED_FIELD(onObject);
    MANAGED_FIELD(offObject);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(OnPressed);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

namespace
{
Ref<GameObject> ToggleChild(const Ref<ZelvoEngine::Transform>& root, const char* name)
{
    // Either child may be absent: the reference is then null and the later steps pass over it.
    Ref<ZelvoEngine::Transform> child = root->Find(String::FromUtf8(name));
    return child ? child->get_gameObject() : nullptr;
}
}  // namespace

void RecordingToggle::Start()
{
    onObject = ToggleChild(get_transform(), kOnName);
    offObject = ToggleChild(get_transform(), kOffName);
    if (!videorecorder::GetVideoRecorder().IsSupported() && !ZelvoEngine::Application::get_isEditor())
    {
        if (onObject)
            onObject->SetActive(false);
        if (offObject)
            offObject->SetActive(false);
        // Leaving here matters, because Show would switch one of the two objects on again.
        return;
    }
    Show(ProgressStore::GetVideoRecordingEnabled());
}

void RecordingToggle::Show(bool on)
{
    if (onObject)
        onObject->SetActive(on);
    if (offObject)
        offObject->SetActive(!on);
}

void RecordingToggle::OnPressed()
{
    // The new value comes from the store, not from the visible object: if true is stored, a press
    // stores false and shows the off object.
    const bool on = !ProgressStore::GetVideoRecordingEnabled();
    ProgressStore::SetVideoRecordingEnabled(on);
    Show(on);
}
}  // namespace Game
