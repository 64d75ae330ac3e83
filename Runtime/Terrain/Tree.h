#pragma once
// Tree: the component of a tree prefab standing in a scene as an ordinary
// object; before its mesh renderer draws it hands the renderer the wind at
// its bounds, in the tree's own space, as "_Wind", as terrain trees get it.

#include "Runtime/Objects/Component.h"

class Tree : public Component
{
public:
    static constexpr int kClassID = kTreeClassID;

    explicit Tree(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // The interest in "OnWillRenderObject".
    uint32_t ComputeMessageMask() const override { return 16; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void OnWillRenderObject();

    static void InitializeClass();
};

void RegisterTreeClass();
