#pragma once
// The intrusive lists in which the 2D physics manager keeps its bodies.

#include "Runtime/Core/IntrusiveList.h"

class Rigidbody2D;

struct Rigidbody2DListNode : IntrusiveListLink<Rigidbody2DListNode>
{
    Rigidbody2D* owner = nullptr;

    explicit Rigidbody2DListNode(Rigidbody2D* nodeOwner = nullptr) : owner(nodeOwner) {}
};

using Rigidbody2DList = IntrusiveList<Rigidbody2DListNode>;
