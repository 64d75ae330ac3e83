#pragma once
// The reference-remap kind: visits every object reference of an object and
// passes its instance ID, with the field flags in force, through a functor.
// With readPPtrs set the functor's result is stored back.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferBase.h"

class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

class RemapPPtrTransfer : public TransferBase
{
public:
    RemapPPtrTransfer(uint32_t flags, bool readPPtrs);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    // Whether results are stored back into the object.
    bool IsReadingPPtrs() const { return m_ReadPPtrs; }

    // Pushes flags OR the current flags.
    void PushFieldFlags(int32_t fieldFlags);
    void PopFieldFlags();
    int32_t GetFieldFlags() const { return m_FieldFlags; }

    // The functor's answer for one reference (fieldFlags pushed for the call).
    int32_t RemapInstanceID(int32_t instanceID, int32_t fieldFlags = kNoFieldFlags);
    // A plain reference field: remapped, and stored back when reading references.
    void RemapPPtr(int32_t& instanceID, int32_t fieldFlags = kNoFieldFlags);
    // A reference kept tagged (instance ID with bit 0 set): the result is stored tagged.
    void RemapTaggedPPtr(int32_t& taggedInstanceID, int32_t fieldFlags = kNoFieldFlags);

    // The other fields carry no references.
    template <class T>
    void Transfer(const T&, const char* = nullptr, int32_t = kNoFieldFlags)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
    }
    void TransferString(const std::string&, const char* = nullptr, int32_t = kNoFieldFlags) {}
    void Align() {}
    void TransferPPtr(int32_t& instanceID, const char* name = nullptr, const char* typeName = nullptr,
                      int32_t fieldFlags = kNoFieldFlags)
    {
        (void)name;
        (void)typeName;
        RemapPPtr(instanceID, fieldFlags);
    }

private:
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<int32_t> m_FieldFlagStack;
    int32_t m_FieldFlags = kNoFieldFlags;
    bool m_ReadPPtrs;
};
