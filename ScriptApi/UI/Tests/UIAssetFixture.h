#pragma once
// A canvas fixture with what images and masks draw with: the UI shader's material on a recording
// device (so material copies carry the stencil and colour-mask properties), textures of flat
// colours and sprites cut from them.
#include <cstdint>
#include <vector>

#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
class UIAssetTest : public CanvasUITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A material of the UI shader.
    managed::Ref<ZelvoEngine::Material> UIMaterial();
    // A readable RGBA texture with every texel of the colour (bytes r, g, b, a).
    managed::Ref<ZelvoEngine::Texture2D> FlatTexture(int width, int height, uint32_t rgba);
    managed::Ref<ZelvoEngine::Texture2D> TextureOfTexels(int width, int height, const std::vector<uint32_t>& rgba);
    static void SetReadable(const managed::Ref<ZelvoEngine::Texture2D>& texture, bool readable);
    // A sprite of the rectangle of the texture (none: no texture), border (left, bottom, right,
    // top) and pixels per unit.
    managed::Ref<ZelvoEngine::Sprite> MakeSprite(const managed::Ref<ZelvoEngine::Texture2D>& texture, ZelvoEngine::Rect rect,
                                                 ZelvoEngine::Vector4 border = ZelvoEngine::Vector4(0, 0, 0, 0),
                                                 float pixelsPerUnit = 100);

    // Back to the recording device the fixture set up with, whose objects it destroys with it.
    void UseRecordingDevice();

    // The end of a frame: the next frame starts, and the deferred destroys and the coroutine steps
    // due after its update run.
    void RunDelayedCalls();
    // The coroutine steps that wait for the end of the frame.
    void RunEndOfFrame();

private:
    struct State;
    State* m_State = nullptr;
};
}  // namespace uitest
