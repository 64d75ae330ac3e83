#pragma once
// What a light's flare asset holds: element quads laid out along the line from
// the light through the screen centre, their images cut from one texture. The
// asset is not one of the stored classes; whatever makes one gives it an
// instance ID so that flare records can name it.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/NamedObject.h"

class VertexChannelBinding;
struct FlareRecord;

struct FlareElement
{
    int32_t imageIndex = 0;
    // 0 on the light, 1 on the screen centre, 2 mirrored through it.
    float position = 0.0f;
    // Half the quad's side in hundredths of the flare's camera-space depth.
    float size = 10.0f;
    ColorRGBA color = ColorRGBA(1, 1, 1, 1);
    bool useLightColor = true;
    bool rotate = false;
    bool zoom = false;
    bool fade = true;
};

class FlareAsset : public NamedObject
{
public:
    explicit FlareAsset(MemoryLabel label) : NamedObject(label) {}

    std::vector<FlareElement> elements;
    int32_t texture = 0;
    // 0 and 1: the fixed layouts; n + 1: an n × n grid.
    int32_t textureLayout = 0;
    bool useFog = true;
    // Half a texel of the texture; computed at the first draw.
    float halfTexel[2] = {-1.0f, 0.0f};

    // One chunk of quads at the camera-space position, all elements in one draw.
    void Draw(const Vector3f& cameraSpacePosition, const FlareRecord& record, const VertexChannelBinding& channels,
              float brightness);
    // The image rectangle (ua, ub, va, vb) of an element in the texture layout.
    void GetImageRect(int imageIndex, float rect[4]) const;
};
