#pragma once
// FlyingPiece: one reward piece in flight towards the collect counter.
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class FlyingPiece final : public managed::Object
{
    MANAGED_CLASS(FlyingPiece, managed::Object)
public:
    managed::Ref<ZelvoEngine::Transform> piece;
    ZelvoEngine::Vector3 velocity;
    float age = 0;

    FlyingPiece() = default;
    FlyingPiece(managed::Ref<ZelvoEngine::Transform> piece, ZelvoEngine::Vector3 velocity)
        : piece(std::move(piece)), velocity(velocity)
    {
    }
};
}  // namespace Game
