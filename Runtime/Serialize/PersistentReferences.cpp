/*
 * Forwards reference conversions to two installable function pointers, and answers zero by itself
 * for null references or before installation.
 */
#include "Runtime/Serialize/PersistentReferences.h"

#include <atomic>

namespace
{
std::atomic<LocalFileReferenceToInstanceIDFunction> gToInstanceID{nullptr};
std::atomic<InstanceIDToLocalFileReferenceFunction> gToLocalFileReference{nullptr};
}

void SetPersistentReferenceFunctions(const PersistentReferenceFunctions& functions)
{
    gToInstanceID.store(functions.localFileReferenceToInstanceID);
    gToLocalFileReference.store(functions.instanceIDToLocalFileReference);
}

int ConvertLocalFileReferenceToInstanceID(int fileIndex, int localID)
{
    // Loaded once, so the null test and the call use the same function even if another thread
    // installs a new one.
    LocalFileReferenceToInstanceIDFunction convert = gToInstanceID.load();
    if (localID == 0 || convert == nullptr)
        return 0;
    return convert(fileIndex, localID);
}

void ConvertInstanceIDToLocalFileReference(int instanceID, int& fileIndex, int& localID)
{
    // Cleared first, so the early return yields (0, 0) whatever the caller passed in.
    fileIndex = 0;
    localID = 0;
    InstanceIDToLocalFileReferenceFunction convert = gToLocalFileReference.load();
    if (instanceID == 0 || convert == nullptr)
        return;
    convert(instanceID, fileIndex, localID);
}
