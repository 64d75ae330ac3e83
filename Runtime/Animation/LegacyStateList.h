#pragma once
// The intrusive list through which a clip reaches the legacy states that play
// it: each state owns one node; the clip owns the head.

class AnimationState;

struct LegacyStateListNode
{
    LegacyStateListNode* prev = this;
    LegacyStateListNode* next = this;
    AnimationState* owner = nullptr;

    LegacyStateListNode() = default;
    explicit LegacyStateListNode(AnimationState* state) : owner(state) {}
    ~LegacyStateListNode() { Unlink(); }
    LegacyStateListNode(const LegacyStateListNode&) = delete;
    LegacyStateListNode& operator=(const LegacyStateListNode&) = delete;

    bool IsLinked() const { return next != this; }
    void Unlink()
    {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }
    // Appends `node` behind this head (the node leaves any list it was in).
    void PushBack(LegacyStateListNode& node)
    {
        node.Unlink();
        node.prev = prev;
        node.next = this;
        prev->next = &node;
        prev = &node;
    }
};
