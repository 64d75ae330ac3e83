#pragma once
// Arrays that a file keeps in its resource image. With the reader's resource-image flag set, the
// next array of the stream is a 32-bit element count and a 32-bit byte offset into the image in
// place of its elements; whichever reader takes that pair clears the flag.

#include <cstdint>

#include "Runtime/Serialize/BinaryReadTransfer.h"

inline bool NextArrayInResourceImage(BinaryReadTransfer& transfer)
{
    return transfer.GetCachedReader().HasActiveResourceImage();
}

// Takes the pair of an array whose elements are not kept from the image (records holding strings
// or nested arrays cannot lie there): the field keeps what it held.
void SkipResourceImageArray(BinaryReadTransfer& transfer);

// The instance ID of a stored reference (file ID, path ID) inside the image, as the stream's own
// references are converted.
int32_t ResourceImageReference(BinaryReadTransfer& transfer, const uint8_t* pair);
