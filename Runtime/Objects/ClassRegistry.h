#pragma once
// The class registry: class ID -> type record (name, base, size, factory,
// abstract flag), the per-class callback table through which classes register
// at start-up, and the derived-from bitset behind every kind-of test.

#include <string>

#include "Runtime/Objects/Object.h"

struct TypeRecord
{
    const TypeRecord* base = nullptr; // null for Object
    ObjectFactory factory = nullptr;  // null for abstract classes
    int classID = kNoClassID;
    std::string name;
    int size = 0;
    bool isAbstract = false;
};

typedef void (*ClassCallback)();

// Stores a class's four start-up callbacks (any may be null). A second call for
// the same class logs an error and the later callbacks win.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init, ClassCallback postInit,
                            ClassCallback cleanup);

// For a register callback: runs the base's register callback first when the
// base is not registered yet, so bases always precede their subclasses.
void RegisterBaseClassIfMissing(int baseClassID);

// In ascending class-ID order. The register pass ends by building the
// derived-from bitset; the cleanup pass frees the callback table.
void CallClassRegisterCallbacks();
void CallClassInitCallbacks();
void CallClassPostInitCallbacks();
void CallClassCleanupCallbacks();

// Rebuilds the derived-from bitset from the registered classes.
void BuildDerivedFromBitset();

// The highest registered class ID, -1 when none.
int GetHighestRegisteredClassID();
