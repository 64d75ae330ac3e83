#pragma once
// The set of objects reachable from one object through strong references
// (field flag kStrongPPtrFieldFlag), the object itself included.
//
// Visiting an object's references needs the object model: it installs a
// function that resolves an instance ID (loading the object when needed) and
// runs the object's reference-remap transfer.

#include <cstdint>
#include <set>

#include "Runtime/Serialize/RemapPPtrTransfer.h"

// False when no object exists for the ID.
typedef bool (*VisitObjectReferencesFunction)(int32_t instanceID, RemapPPtrTransfer& transfer);
void SetVisitObjectReferencesFunction(VisitObjectReferencesFunction visit);

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& collected) : m_Collected(collected) {}
    // Follows strong references into objects not yet collected; returns the ID unchanged.
    int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) override;

private:
    std::set<int32_t>& m_Collected;
};

void CollectPPtrs(int32_t instanceID, std::set<int32_t>& collected);
