#pragma once
// The script-level ControllerColliderHit of "OnControllerColliderHit": the
// controller and the hit collider as wrappers, the point, normal, move
// direction and length of one touched shape.

#include "Platform/Managed/Ref.h"

class CharacterController;
struct ControllerHitRecord;

// Null when the script classes are not loaded or lack one of the fields.
managed::Ref<managed::Object> CreateScriptControllerColliderHit(CharacterController& controller,
                                                                const ControllerHitRecord& record);
