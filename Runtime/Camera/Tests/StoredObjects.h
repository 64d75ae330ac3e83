#pragma once
// Stored bytes of cameras and renderers as their binary read expects them in a
// copy (without the game-object link), and the transfers to and from memory.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Serialize/TypeTree.h"

class Object;

namespace cameratest
{
struct StoredCamera
{
    bool enabled = true;
    uint32_t clearFlags = 1;
    ColorRGBA background{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
    Rectf rect{0.0f, 0.0f, 1.0f, 1.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t renderingPath = -1;
    int32_t targetTexture = 0;
    uint32_t targetDisplay = 0;
    bool hdr = false;
    bool occlusionCulling = true;
    float stereoConvergence = 10.0f;
    float stereoSeparation = 0.022f;
};

std::vector<uint8_t> StoredCameraData(const StoredCamera& camera);

// Reads and writes with the copy flag, so the game-object link is neither read nor written.
void ReadObjectFromBytes(Object& object, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> WriteObjectToBytes(Object& object);
TypeTree TypeTreeOf(Object& object);

// Little-endian appends.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value);
void AppendFloat(std::vector<uint8_t>& bytes, float value);
void AppendByte(std::vector<uint8_t>& bytes, uint8_t value);
void AlignBytes(std::vector<uint8_t>& bytes);

// The stored scene settings: occlusion data bytes, the renderer table and an empty portal table.
std::vector<uint8_t> StoredSceneSettings(const std::vector<uint8_t>& data, const std::vector<int32_t>& renderers);
}  // namespace cameratest
