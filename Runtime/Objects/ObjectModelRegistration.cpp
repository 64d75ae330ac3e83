/*
 * Registers the object model's classes and gives the serialization a function that resolves an
 * instance ID, loading if needed, and has that object transfer its references.
 */
#include "Runtime/Objects/ObjectModelRegistration.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/CollectPPtrs.h"

namespace objectmodelregistration_detail
{
bool VisitObjectReferences(int32_t instanceID, RemapPPtrTransfer& transfer)
{
    Object* object = ResolveInstanceID(instanceID);
    // An ID of 0 or one that cannot be loaded ends here.
    if (object == nullptr)
        return false;
    object->TransferRemapPPtrs(transfer);
    return true;
}
}

void RegisterObjectModelClasses()
{
    RegisterGameObjectClasses();
    RegisterBehaviourClass();
    RegisterTransformClass();
    SetVisitObjectReferencesFunction(objectmodelregistration_detail::VisitObjectReferences);
}
