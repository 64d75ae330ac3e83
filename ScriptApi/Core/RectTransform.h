#pragma once
// ZelvoEngine.RectTransform: the transform of UI elements. Declared here for the parent setter's
// class test; its members come with the rect-transform part of the API.
#include "ScriptApi/Core/Transform.h"

namespace ZelvoEngine
{
class RectTransform : public Transform
{
    MANAGED_CLASS(RectTransform, Transform)
};
}  // namespace ZelvoEngine
