/*
 * Drives a flash through the enabled state of the component: enabling resets it, the first image
 * message saves and shows the frame, and later ones draw the fade until the time is used up. Both
 * steps end the flash by disabling the component, and OnDisable then calls the listeners. Start
 * builds the material that the fade uses, and OnDestroy releases it.
 */
#include "Game/Contraption/SnapshotFlash.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SnapshotSaver.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Graphics.h"

MANAGED_REGISTER(Game::SnapshotFlash, Game::kGameImage, "", "SnapshotFlash")
{
    MANAGED_FIELD(flashShader);
    MANAGED_FIELD(shutterSound);
    MANAGED_FIELD(flashDuration);
    MANAGED_FIELD(flashMaterial).Private().NotSerialized();
    MANAGED_FIELD(remaining).Private().NotSerialized();
    MANAGED_FIELD(fading).Private().NotSerialized();
    MANAGED_FIELD(snapshotTaken).Private().NotSerialized();
    MANAGED_FIELD(lastFadeOut).Private().NotSerialized();
    MANAGED_FIELD(lastFadeIn).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnRenderImage);
    MANAGED_METHOD(AddSnapshotListener);
    MANAGED_METHOD(RemoveSnapshotListener);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::RenderTexture;

void SnapshotFlash::Start()
{
    if (flashShader)
    {
        flashMaterial = ZelvoEngine::Material::Create(flashShader);
        if (flashMaterial)
            flashMaterial->set_hideFlags(static_cast<ZelvoEngine::HideFlags>(13));
    }
    set_enabled(false);
}

void SnapshotFlash::OnEnable()
{
    fading = false;
    // Listeners last for one flash: one added before the component is enabled is dropped here, so
    // add it afterwards.
    snapshotTaken = nullptr;
}

void SnapshotFlash::OnDisable()
{
    if (snapshotTaken)
        snapshotTaken->Invoke();
}

void SnapshotFlash::OnDestroy()
{
    // Start created this material for this component alone, so it is destroyed along with it.
    if (flashMaterial)
        ZelvoEngine::Object::Destroy(flashMaterial.Get());
}

void SnapshotFlash::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination)
{
    if (fading)
        FadeStep(source, destination);
    else
        FirstStep(source, destination);
}

void SnapshotFlash::FirstStep(const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination)
{
    // Saved before the first fade step, so the flash is not yet drawn over the view.
    SaveSnapshot(kSnapshotName);
    if (shutterSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(shutterSound);
    ZelvoEngine::Graphics::Blit(source, destination);
    // A duration that is not a positive number ends the flash after its plain frame.
    remaining = std::isfinite(flashDuration) && flashDuration > 0 ? flashDuration : 0.0f;
    fading = true;
    // FadeStep divides by flashDuration, so a flash without a usable duration has to stop here.
    if (!(remaining > 0))
        set_enabled(false);
}

void SnapshotFlash::FadeStep(const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination)
{
    // Runs from 1 down towards 0: with a duration of 0.5 and 0.125 left, t is 0.25, so the
    // fade-out is 0.75 and the fade-in 0.25.
    const float t = remaining / flashDuration;
    lastFadeOut = 1.0f - t;
    lastFadeIn = t;
    if (flashMaterial)
    {
        flashMaterial->SetFloat(managed::String::FromUtf8(kFadeOutProperty), lastFadeOut);
        flashMaterial->SetFloat(managed::String::FromUtf8(kFadeInProperty), lastFadeIn);
        // Without a material the frame is still copied, so the view continues and the timer runs
        // as usual.
        ZelvoEngine::Graphics::Blit(source, destination, flashMaterial);
    }
    else
        ZelvoEngine::Graphics::Blit(source, destination);
    // The frame time that runs on while the game is paused.
    remaining -= ZelvoEngine::Time::get_unscaledDeltaTime();
    // The time is reduced after drawing, so the first fade frame is drawn at t = 1.
    if (!(remaining > 0))
        set_enabled(false);
}

// Combine and Remove hand back the resulting delegate, so it must be stored again for the change
// to count.
void SnapshotFlash::AddSnapshotListener(Ref<Listener> listener) { snapshotTaken = Listener::Combine(snapshotTaken, listener); }

void SnapshotFlash::RemoveSnapshotListener(Ref<Listener> listener) { snapshotTaken = Listener::Remove(snapshotTaken, listener); }
}  // namespace Game
