#pragma once
// The owner of every character controller of the program. The SDK makes it;
// releasing it releases the controllers still alive.

#include <cstdint>

namespace physics3d
{
class CapsuleController;
class Controller;
class Scene;
struct CapsuleControllerDesc;

class ControllerManager
{
public:
    virtual ~ControllerManager() = default;
    // Null when the description is invalid or the scene is not the SDK's.
    virtual CapsuleController* createController(Scene& scene, const CapsuleControllerDesc& desc) = 0;
    virtual void releaseController(Controller& controller) = 0;
    virtual uint32_t getNbControllers() const = 0;
    virtual void release() = 0;
};
}
