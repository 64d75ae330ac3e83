#pragma once
// What a component message carries; the receiver reads it by its type (the
// message's parameter kind).

#include <cstdint>

class Object;

// Parameter kinds of component messages; 1 .. 99999 name an engine class.
enum MessageParameterKind
{
    kNoMessageParameter = 0,
    kIntMessageParameter = 100000,
    kBoolMessageParameter = 100001,
    kFloatMessageParameter = 100002,
    kControllerColliderHitMessageParameter = 100003,
    kCollisionMessageParameter = 100004,
    kVector3PointerMessageParameter = 100005,
    kAnimatorMoveMessageParameter = 100006,
    kCollision2DMessageParameter = 100007,
};

struct MessageData
{
    int type = kNoMessageParameter;
    uint64_t data = 0;  // object pointer, pointer to a value, or an int, bool or float inline
    uint64_t extra = 0; // the controller-collider hit passes its script-level object here

    MessageData() = default;

    static MessageData None() { return MessageData(); }
    static MessageData FromInt(int value);
    static MessageData FromBool(bool value);
    static MessageData FromFloat(float value);
    // type is the object's parameter kind (its class ID as registered by the message).
    static MessageData FromObject(Object* object, int type);
    static MessageData FromPointer(const void* pointer, int type);

    int GetInt() const { return static_cast<int>(static_cast<uint32_t>(data)); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const;
    Object* GetObject() const { return reinterpret_cast<Object*>(static_cast<uintptr_t>(data)); }
    const void* GetPointer() const { return reinterpret_cast<const void*>(static_cast<uintptr_t>(data)); }
};
