#pragma once
// What the animator's tests share: the engine started once with the animation and animator
// classes, a probe object that counts the messages its user list receives, and stored forms
// through byte arrays.

#include <cstdint>
#include <vector>

#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/NamedObject.h"

namespace animatortests
{
void StartAnimatorTestsOnce();

// A user of assets' user lists, counting what it hears.
class MessageProbe : public NamedObject
{
public:
    static constexpr int kClassID = 901;

    explicit MessageProbe(MemoryLabel label) : NamedObject(label), node(this) {}
    int GetClassIDVirtual() const override { return kClassID; }

    UserListNode node;
    int modifiedController = 0;
    int modifiedAvatar = 0;
};

// A body that answers "OnAnimatorMoveBuiltin" as the physics bodies do: it takes the move and
// marks it handled.
class BodyProbe : public Component
{
public:
    static constexpr int kClassID = 902;

    explicit BodyProbe(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    int moves = 0;
    float lastDeltaY = 0;
};

// A component with plain animatable fields, counting the awakenings that tell it the animator
// changed them.
class FieldProbe : public Component
{
public:
    static constexpr int kClassID = 14;

    explicit FieldProbe(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    float m_Glow = 0;
    float m_Fade = 0;
    bool m_Lit = false;
    int changedAwakenings = 0;
};

template <class T>
T& NewObject()
{
    StartAnimatorTestsOnce();
    return *static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

std::vector<uint8_t> WriteToBytes(Object& object);
// False when the read ran past the bytes.
bool ReadFromBytes(Object& object, const std::vector<uint8_t>& bytes);
}  // namespace animatortests
