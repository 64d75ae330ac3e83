#pragma once
// SnapshotFlash: on the camera. Enabled, it saves the frame to the photo album through the snapshot
// plug-in, plays the shutter sound, shows that frame plainly and then fades a flash over the view
// for `flashDuration` seconds of frame time (which runs on while the game is paused), then disables
// itself and tells its listeners.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

namespace Game
{
class SnapshotFlash : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SnapshotFlash, ZelvoEngine::MonoBehaviour)
public:
    using Listener = managed::Delegate<void()>;
    static constexpr const char* kSnapshotName = "Snapshot.png";
    static constexpr const char* kFadeOutProperty = "_Scene";
    static constexpr const char* kFadeInProperty = "_Flash";

    managed::Ref<ZelvoEngine::Shader> flashShader;
    managed::Ref<ZelvoEngine::AudioSource> shutterSound;
    float flashDuration = 0;
    managed::Ref<ZelvoEngine::Material> flashMaterial;
    float remaining = 0;
    // Which render step the next image message runs: the first (plain, saving) or the fade.
    bool fading = false;
    managed::Ref<Listener> snapshotTaken;
    // The two fade properties as last set.
    float lastFadeOut = 0;
    float lastFadeIn = 0;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnRenderImage(managed::Ref<ZelvoEngine::RenderTexture> source, managed::Ref<ZelvoEngine::RenderTexture> destination);
    void AddSnapshotListener(managed::Ref<Listener> listener);
    void RemoveSnapshotListener(managed::Ref<Listener> listener);

private:
    void FirstStep(const managed::Ref<ZelvoEngine::RenderTexture>& source,
                   const managed::Ref<ZelvoEngine::RenderTexture>& destination);
    void FadeStep(const managed::Ref<ZelvoEngine::RenderTexture>& source,
                  const managed::Ref<ZelvoEngine::RenderTexture>& destination);
};
}  // namespace Game
