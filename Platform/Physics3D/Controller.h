#pragma once
// Character controllers: an upright capsule moved by explicit displacements
// instead of forces. A move collides and slides, climbs steps up to the step
// offset, refuses slopes steeper than the slope limit and calls the hit
// report for every shape it touched. Each controller carries a kinematic
// actor with one capsule shape, so that queries and bodies meet it.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Actor;
class Controller;
class Shape;

// A position in double precision, for controllers far from the origin.
struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// Collision flags a move returns.
enum ControllerCollisionFlag
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4,
};

// What a hit report asks of the controller after a hit.
enum ControllerAction
{
    kControllerActionNone = 0,
};

enum ControllerInteraction
{
    kInteractionInclude = 0,
    kInteractionExclude = 1,
    kInteractionUseFilter = 2,
};

enum CapsuleClimbingMode
{
    kClimbingEasy = 0,
    kClimbingConstrained = 1,
};

struct ControllerShapeHit
{
    Controller* controller = nullptr;
    Shape* shape = nullptr;
    ExtendedVec3 worldPos;
    Vec3 worldNormal; // pointing from the shape towards the controller
    Vec3 dir;         // the move's unit direction
    float length = 0.0f;
};

struct ControllersHit
{
    Controller* controller = nullptr;
    Controller* other = nullptr;
};

class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() = default;
    virtual int onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual int onControllersHit(const ControllersHit& hit) = 0;
};

// The capsule stands along +Y; height is the distance between the cap centres.
struct CapsuleControllerDesc
{
    ExtendedVec3 position;
    int upDirection = 1;
    float slopeLimit = 0.707f; // cosine of the steepest walkable slope; 0 walks everything
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    UserControllerHitReport* callback = nullptr;
    int interactionFlag = kInteractionInclude;
    void* userData = nullptr;
    float radius = 0.0f;
    float height = 0.0f;
    int climbingMode = kClimbingEasy;

    // Finite values; radius and height above 0, a slope limit within 0..1, no
    // negative skin width or step offset, up along Y.
    bool isValid() const;
};

class Controller
{
public:
    virtual ~Controller() = default;

    // Moves by the displacement, colliding with the shapes of the groups in
    // activeGroups; a move shorter than minDistance is not performed. Returns
    // the collision flags.
    virtual uint32_t move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness) = 0;
    // Teleports the controller; false for a non-finite position.
    virtual bool setPosition(const ExtendedVec3& position) = 0;
    virtual ExtendedVec3 getPosition() const = 0;
    // The position after the last move, smoothed by its sharpness.
    virtual ExtendedVec3 getFilteredPosition() const = 0;
    virtual Actor* getActor() const = 0;
    // Whether other controllers and bodies collide with this one.
    virtual void setCollision(bool enabled) = 0;
    // Drops what the controller cached of its surroundings.
    virtual void reportSceneChanged() = 0;
    virtual void setStepOffset(float offset) = 0;
    virtual float getStepOffset() const = 0;

    void* userData = nullptr;
};

class CapsuleController : public Controller
{
public:
    // False for a value that is not finite or not above 0.
    virtual bool setRadius(float radius) = 0;
    virtual float getRadius() const = 0;
    virtual bool setHeight(float height) = 0;
    virtual float getHeight() const = 0;
};
}
