#pragma once
// A behaviour's link in one behaviour-manager list.

#include "Runtime/Core/IntrusiveList.h"

class Behaviour;

struct BehaviourListNode : IntrusiveListLink<BehaviourListNode>
{
    Behaviour* owner = nullptr;

    explicit BehaviourListNode(Behaviour* nodeOwner = nullptr) : owner(nodeOwner) {}
};

using BehaviourList = IntrusiveList<BehaviourListNode>;
