/*
 * Walks strong references depth first by recursion: the functor has the installed function visit
 * an object, and that visit's transfer calls the functor again for its references. The shared set
 * is both the result and the visited marker.
 */
#include "Runtime/Serialize/CollectPPtrs.h"

#include <atomic>

namespace
{
std::atomic<VisitObjectReferencesFunction> gVisitObjectReferences{nullptr};
}

void SetVisitObjectReferencesFunction(VisitObjectReferencesFunction visit)
{
    gVisitObjectReferences.store(visit);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, int32_t fieldFlags)
{
    if (!(fieldFlags & kStrongPPtrFieldFlag) || instanceID == 0 || m_Collected.count(instanceID) != 0)
        return instanceID;
    VisitObjectReferencesFunction visit = gVisitObjectReferences.load();
    if (visit == nullptr)
        return instanceID;
    // Inserted before the visit so that cycles end here.
    m_Collected.insert(instanceID);
    // A new transfer per object starts without the parent's field flags, and false leaves the
    // visited references unmodified.
    RemapPPtrTransfer transfer(kNoTransferInstructionFlags, false);
    transfer.SetGenerateIDFunctor(this);
    if (!visit(instanceID, transfer))
        m_Collected.erase(instanceID);
    return instanceID;
}

void CollectPPtrs(int32_t instanceID, std::set<int32_t>& collected)
{
    IDCollectorFunctor collector(collected);
    collector.GenerateInstanceID(instanceID, kStrongPPtrFieldFlag);
}
