/*
 * Applies an update, a pause or a stop to the registered video textures, each entry point handing
 * its action to one shared walk over the list.
 */
#include "Runtime/Video/VideoTextures.h"

#include <vector>

#include "Runtime/Video/BaseVideoTexture.h"

namespace videotextures_detail
{
// A copy, so a texture's work may create or destroy others; those destroyed meanwhile are skipped.
template <class Visit>
void ForEachVideoTexture(Visit visit)
{
    const std::vector<BaseVideoTexture*> snapshot = BaseVideoTexture::GetVideoTextures();
    for (BaseVideoTexture* texture : snapshot)
    {
        // The list is fetched anew for each texture, since an earlier visit may have changed it.
        // Until the pointer is found there it is only compared, never dereferenced.
        const auto& live = BaseVideoTexture::GetVideoTextures();
        bool alive = false;
        for (BaseVideoTexture* current : live)
            alive = alive || current == texture;
        if (alive)
            visit(*texture);
    }
}
}  // namespace videotextures_detail

using namespace videotextures_detail;

void UpdateVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) {
        // Cleared for paused and stopped textures too; otherwise one paused just after an update
        // would go on reporting it.
        texture.ClearDidUpdateThisFrame();
        if (texture.IsPlaying())
            texture.Update();
    });
}

void PauseVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.Pause(); });
}

void StopVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.Stop(); });
}
