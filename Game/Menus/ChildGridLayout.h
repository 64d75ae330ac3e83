#pragma once
// ChildGridLayout: places every child of its transform on a grid, line by line: mode 0 fills rows
// along x and starts new ones downwards, mode 1 fills columns along -y and starts new ones to the
// right; other modes place nothing.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ChildGridLayout : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ChildGridLayout, ZelvoEngine::MonoBehaviour)
public:
    int32_t mode = 0;
    int32_t perLine = 5;
    float spacingX = 2;
    float spacingY = 2;

    void Start() { Arrange(); }
    void Arrange();
};
}  // namespace Game
