#pragma once
// Binding of a curve's GenericBinding to the value it drives below an animator: values served by
// a custom binding through the registry, a game object's active flag, and plain float and bool
// fields of engine components, found by the attribute hash (CRC-32 of the dotted field path) in
// a table made from the class's type tree the first time an object of the class is bound.
// Writes report whether a plain field changed, so that the animator can tell the target.
// Main thread.

#include <cstdint>

#include "Runtime/Modules/AnimationBindingRegistry.h"

class Transform;

// Record kinds besides the custom types (20-24) that the registry serves.
enum BoundValueKind : int32_t
{
    kUnboundValue = 0,
    kFloatFieldValue = 5,
    kBoolFieldValue = 6,
    kActiveFlagValue = 7,
};

// The value type code (100001 a truth value, 100002 a float) or -1, the record left clear. An
// animator parameter (class 95) binds to nothing and answers 100002.
int32_t BindFloatValue(const GenericBinding& binding, Transform& transform, BoundGenericValue& record);
// Only custom bindings serve object references here; -1 for the rest.
int32_t BindObjectReference(const GenericBinding& binding, Transform& transform, BoundGenericValue& record);

float ReadBoundFloat(const BoundGenericValue& record);
// True when a plain field changed; custom bindings and the active flag report no change.
bool WriteBoundFloat(const BoundGenericValue& record, float value);
int32_t ReadBoundObjectReference(const BoundGenericValue& record);
// Custom bindings only: reports no change.
bool WriteBoundObjectReference(const BoundGenericValue& record, int32_t instanceID);
