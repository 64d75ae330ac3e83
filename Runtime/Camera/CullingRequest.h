#pragma once
// What a caller of Camera::CustomCull asks for, built on the stack.

#include <cstdint>

class Camera;

enum CullingRequestFlags
{
    // Cull even when the camera is disabled or its game object inactive.
    kCullEvenWhenDisabled = 1,
    kCullWithOcclusion = 2,
    kCullLightsAndShadowCasters = 4,
};

struct CullingRequest
{
    Camera* camera = nullptr;
    // A shader (instance ID) that replaces the camera's own replacement shader; 0 = none.
    int32_t replacementShader = 0;
    int32_t replacementTag = 0;
    bool hasTag = false;
    uint32_t flags = 0;
    // Handed to the occlusion query; null for camera culling.
    void* occlusionRequestObject = nullptr;
    int32_t occlusionQueryFlags = 0;
};
