/*
 * Takes the count-and-offset pair that stands in for an array, so that reading goes on at the next
 * field, and turns references stored in the image into instance IDs.
 */
#include "Runtime/Animation/ResourceImageArrays.h"

#include <cstring>

#include "Runtime/Serialize/PersistentReferences.h"

void SkipResourceImageArray(BinaryReadTransfer& transfer)
{
    int32_t countAndOffset[2] = {0, 0};
    transfer.ReadDirect(countAndOffset, sizeof(countAndOffset));
    // Left set, the flag would make the next array be taken for a pair as well.
    transfer.GetCachedReader().ClearActiveResourceImage();
}

int32_t ResourceImageReference(BinaryReadTransfer& transfer, const uint8_t* pair)
{
    int32_t fileID = 0, pathID = 0;
    std::memcpy(&fileID, pair, sizeof(fileID));
    std::memcpy(&pathID, pair + sizeof(fileID), sizeof(pathID));
    // Without file-relative references the first number already is the instance ID, and the path
    // ID goes unused.
    return transfer.IsFileRelative() ? ConvertLocalFileReferenceToInstanceID(fileID, pathID) : fileID;
}
