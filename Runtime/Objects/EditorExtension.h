#pragma once
// EditorExtension: the common base of game objects, components and assets.
// It adds nothing at run time; it exists because stored files name it.

#include "Runtime/Objects/Object.h"

class EditorExtension : public Object
{
public:
    static constexpr int kClassID = kEditorExtensionClassID;

    explicit EditorExtension(MemoryLabel label) : Object(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};
