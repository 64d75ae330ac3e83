#pragma once
// The type-tree kind: an object's transfer function, run with this transfer,
// describes its fields as a TypeTree instead of moving bytes.
//
// A plain field: BeginTransfer(name, type, &field, flags), set the active node's
// byte size, EndTransfer. An array: BeginArrayTransfer (adds "size"), one element
// named "data", EndArrayTransfer. Align marks the field just closed.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/SerializedTypeNames.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class SharedNameString;

class TypeTreeTransfer : public TransferBase
{
public:
    // The root is reset to a default node; object and objectSize locate the fields
    // (byte offsets are recorded for fields inside [object, object + objectSize)).
    TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* object, int32_t objectSize);

    void BeginTransfer(const char* name, const char* typeName, const void* data, int32_t fieldFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, const void* sizeField, int32_t fieldFlags);
    void EndArrayTransfer();
    void SetVersion(int32_t version);
    void Align();

    // Null before the first node and after the root is closed.
    TypeTree* GetActiveNode() { return m_ActiveNode; }
    void SetActiveByteSize(int32_t byteSize);
    void AddActiveMetaFlags(int32_t fieldFlags);

    template <class T>
    void Transfer(const T& value, const char* name, int32_t fieldFlags = kNoFieldFlags)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        BeginTransfer(name, SerializedTypeName<T>(), &value, fieldFlags);
        SetActiveByteSize(static_cast<int32_t>(sizeof(T)));
        EndTransfer();
    }

    template <class T>
    void TransferVectorOfValues(const std::vector<T>& values, const char* name, int32_t fieldFlags = 0)
    {
        BeginTransfer(name, "vector", &values, fieldFlags);
        BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        T element{};
        BeginTransfer("data", SerializedTypeName<T>(), nullptr, kNoFieldFlags);
        SetActiveByteSize(static_cast<int32_t>(sizeof(element)));
        EndTransfer();
        EndArrayTransfer();
        EndTransfer();
    }

    // name "string" > "Array" (array, flags 1) > "size" int, "data" char; aligned after the array.
    void TransferString(const std::string& text, const char* name, int32_t fieldFlags = kNoFieldFlags);
    void TransferString(const SharedNameString& text, const char* name, int32_t fieldFlags = kNoFieldFlags);
    // name "vector" > "Array" > "data" "string" > ...
    void TransferStringVector(const std::vector<std::string>& strings, const char* name,
                              int32_t fieldFlags = kNoFieldFlags);
    // name "TypelessData" array of "data" UInt8, then aligned.
    void TransferTypelessData(const char* name, int32_t fieldFlags = kNoFieldFlags);

    // A reference node of the given type ("PPtr<Material>") with its two children.
    void TransferPPtr(const int32_t& instanceID, const char* name, const char* typeName,
                      int32_t fieldFlags = kNoFieldFlags);
    // The two children "m_FileID" and "m_PathID" under the active node.
    void TransferPPtrFields(const int32_t& instanceID);

    void PushFieldFlags(int32_t) {}
    void PopFieldFlags() {}

private:
    void TransferStringField(const void* field, const char* name, int32_t fieldFlags);

    TypeTree& m_Root;
    TypeTree* m_ActiveNode = nullptr;
    const uint8_t* m_Object;
    int32_t m_ObjectSize;
    int32_t m_Index = 0;
};

// Describes an object: resets the tree and runs the object's type-tree transfer.
// instanceSize is the size of the object's class.
template <class ObjectType>
void GenerateTypeTree(ObjectType& object, TypeTree& tree, uint32_t flags, int32_t instanceSize)
{
    TypeTreeTransfer transfer(tree, flags, &object, instanceSize);
    object.TransferTypeTree(transfer);
}
