/*
 * Keeps a stack of accumulated field flags and hands each reference to the functor with the flags
 * in force. Nested scopes inherit the outer flags, so a push needs its matching pop.
 */
#include "Runtime/Serialize/RemapPPtrTransfer.h"

RemapPPtrTransfer::RemapPPtrTransfer(uint32_t flags, bool readPPtrs) : TransferBase(flags), m_ReadPPtrs(readPPtrs)
{
    m_FieldFlagStack.reserve(4);
    m_FieldFlagStack.push_back(kNoFieldFlags);
}

void RemapPPtrTransfer::PushFieldFlags(int32_t fieldFlags)
{
    // Pushing 2 inside 1 stores 3; popping then restores the saved 1 without having to undo bits.
    m_FieldFlags = fieldFlags | m_FieldFlags;
    m_FieldFlagStack.push_back(m_FieldFlags);
}

void RemapPPtrTransfer::PopFieldFlags()
{
    // The bottom entry stays.
    if (m_FieldFlagStack.size() > 1)
        m_FieldFlagStack.pop_back();
    m_FieldFlags = m_FieldFlagStack.back();
}

int32_t RemapPPtrTransfer::RemapInstanceID(int32_t instanceID, int32_t fieldFlags)
{
    if (m_Functor == nullptr)
        return instanceID;
    if (fieldFlags != kNoFieldFlags)
        PushFieldFlags(fieldFlags);
    int32_t result = m_Functor->GenerateInstanceID(instanceID, m_FieldFlags);
    if (fieldFlags != kNoFieldFlags)
        PopFieldFlags();
    return result;
}

void RemapPPtrTransfer::RemapPPtr(int32_t& instanceID, int32_t fieldFlags)
{
    int32_t result = RemapInstanceID(instanceID, fieldFlags);
    if (m_ReadPPtrs)
        instanceID = result;
}

void RemapPPtrTransfer::RemapTaggedPPtr(int32_t& taggedInstanceID, int32_t fieldFlags)
{
    // Bit 0 is the tag, not part of the ID: a stored 1235 reaches the functor as 1234, and an
    // answer of 2000 is stored as 2001.
    int32_t result = RemapInstanceID(taggedInstanceID & ~1, fieldFlags);
    if (m_ReadPPtrs)
        taggedInstanceID = result | 1;
}
