#pragma once
// One fixed-function light as the forward light set-up hands it to SetLight.

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3f.h"

enum VertexLightType
{
    kVertexLightSpot = 0,
    kVertexLightDirectional = 1,
    kVertexLightPoint = 2,
};

struct VertexLight
{
    Vector3f position;      // the direction for a directional light
    Vector3f spotDirection;
    ColorRGBA color;
    float range = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotAngle = 0.0f; // degrees; 0 or less: not a spot light
    int32_t type = kVertexLightSpot;
};
