#pragma once
// FixedJoint: locks the two bodies together (a D6 joint with every motion
// locked). Only the connected body of the base fields is stored, so a loaded
// joint's anchor is the body's origin.

#include "Runtime/Physics/Joint.h"

class FixedJoint : public Zelvo::Joint
{
public:
    static constexpr int kClassID = kFixedJointClassID;

    explicit FixedJoint(MemoryLabel label) : Zelvo::Joint(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

void RegisterFixedJointClass();
