/*
 * Builds type trees from described objects and checks the resulting nodes, then covers tree
 * comparison, copying and path lookup, and the registry of renamed fields. A TypeTreeTransfer adds
 * a node per described field: BeginTransfer opens a node, the calls up to the matching EndTransfer
 * become its children, and closing the last one leaves no active node. Sizes and alignment marks
 * travel from the fields up to their ancestors.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
struct Pair
{
    int32_t number = 0;
    bool enabled = false;
};

// An object described the way classes describe themselves.
struct Sample
{
    Pair pair;
    std::string name;
    // Has no call in TransferTypeTree, so it gets no node; m_Target is therefore child 2 of the
    // root.
    std::vector<float> values;
    int32_t target = 0;

    // Begin and End calls must pair up, and the call order fixes both the child order and the
    // indices.
    void TransferTypeTree(TypeTreeTransfer& transfer)
    {
        transfer.BeginTransfer("Base", "Sample", this, kNoFieldFlags);
        transfer.BeginTransfer("m_Pair", "Pair", &pair, kNoFieldFlags);
        transfer.Transfer(pair.number, "number");
        transfer.Transfer(pair.enabled, "enabled");
        // Marks the field just described, here enabled, and not the open m_Pair node, which gets
        // the any-child flag.
        transfer.Align();
        transfer.EndTransfer();
        transfer.TransferString(name, "m_Name");
        transfer.Align();
        transfer.TransferPPtr(target, "m_Target", "PPtr<Object>", kStrongPPtrFieldFlag);
        transfer.EndTransfer();
    }
};

// Uses at(), so a missing child throws and fails the test instead of reading past the list.
const TypeTree& Child(const TypeTree& node, size_t index)
{
    return *node.m_Children.at(index);
}
}

TEST(TypeTreeTransfer, SizesFlagsAndOffsetsOfAStruct)
{
    Sample sample;
    TypeTree tree;
    GenerateTypeTree(sample, tree, 0, sizeof(Sample));

    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Father, nullptr);
    const TypeTree& pair = Child(tree, 0);
    EXPECT_EQ(Child(pair, 0).m_ByteSize, 4);
    EXPECT_EQ(Child(pair, 1).m_ByteSize, 1);
    // Sums the stored sizes, 4 + 1. Neither the padding of the C++ struct nor the bytes added by
    // Align count.
    EXPECT_EQ(pair.m_ByteSize, 5);
    EXPECT_TRUE(Child(pair, 1).m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(pair.m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    EXPECT_TRUE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    // pair is the first member of Sample, so the offset is the same counted from either struct.
    EXPECT_EQ(Child(pair, 1).m_ByteOffset, static_cast<int32_t>(offsetof(Pair, enabled)));

    // The string is variable-sized, so every ancestor is too.
    const TypeTree& name = Child(tree, 1);
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_ByteSize, -1);
    EXPECT_EQ(tree.m_ByteSize, -1);
    const TypeTree& array = Child(name, 0);
    EXPECT_EQ(array.m_IsArray, 1);
    EXPECT_EQ(array.m_MetaFlag & kInternalFieldFlag, kInternalFieldFlag);
    EXPECT_TRUE(array.m_MetaFlag & kAlignBytesFlag);
    EXPECT_EQ(Child(array, 0).m_Name, "size");
    EXPECT_EQ(Child(array, 0).m_ByteSize, 4);
    EXPECT_EQ(Child(array, 1).m_Type, "char");
    // One Align after a string marks both the string node and its inner array.
    EXPECT_TRUE(name.m_MetaFlag & kAlignBytesFlag);

    const TypeTree& target = Child(tree, 2);
    EXPECT_EQ(target.m_Type, "PPtr<Object>");
    EXPECT_EQ(target.m_ByteSize, 8);
    EXPECT_EQ(Child(target, 0).m_Name, "m_FileID");
    // The flags given to TransferPPtr reach the inner node together with the internal flag, so
    // strength can be read there too.
    EXPECT_EQ(Child(target, 0).m_MetaFlag, kStrongPPtrFieldFlag | kInternalFieldFlag);
    EXPECT_EQ(Child(target, 1).m_Name, "m_PathID");
    // The object holds a single int32_t for the reference, so the second half of the stored pair
    // has no place in it and gets -1.
    EXPECT_EQ(Child(target, 1).m_ByteOffset, -1);

    // Indices count nodes in creation order.
    EXPECT_EQ(tree.m_Index, 0);
    EXPECT_EQ(pair.m_Index, 1);
    // Numbering goes depth first: Base 0, m_Pair 1, number 2, enabled 3.
    EXPECT_EQ(Child(pair, 1).m_Index, 3);
}

TEST(TypeTreeTransfer, FlaggedNodesGetNoIndexWhenAsked)
{
    TypeTree tree;
    int32_t local = 0;
    // With a null object of size 0, no field address can lie inside it.
    TypeTreeTransfer transfer(tree, kIgnoreFlaggedTypeTreeIndices, nullptr, 0);
    transfer.BeginTransfer("Base", "Thing", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("hidden", "Group", nullptr, kNoTypeTreeIndexFlag);
    // Carries no flag of its own; it loses its index because its parent has the flag.
    transfer.Transfer(local, "inherits");
    transfer.EndTransfer();
    transfer.Transfer(local, "next");
    transfer.EndTransfer();
    EXPECT_EQ(transfer.GetActiveNode(), nullptr);

    EXPECT_EQ(Child(tree, 0).m_Index, -1);
    EXPECT_EQ(Child(Child(tree, 0), 0).m_Index, -1);
    // Nodes without an index use up no number, so next follows Base (0) directly with 1.
    EXPECT_EQ(Child(tree, 1).m_Index, 1);
    // A local lies outside the (absent) object.
    EXPECT_EQ(Child(tree, 1).m_ByteOffset, -1);
}

TEST(TypeTreeTransfer, StringVectorAndTypelessDataShapes)
{
    TypeTree tree;
    std::vector<std::string> strings;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginTransfer("Base", "Thing", nullptr, kNoFieldFlags);
    transfer.TransferStringVector(strings, "m_Tags");
    transfer.TransferTypelessData("m_Blob");
    transfer.EndTransfer();

    // The path starts below the root: m_Tags is the vector, Array its inner array, data the
    // element.
    const TypeTree* stringData = FindTypeTreeByPath(tree, "m_Tags.Array.data");
    ASSERT_NE(stringData, nullptr);
    EXPECT_EQ(stringData->m_Type, "string");
    EXPECT_EQ(Child(tree, 0).m_Type, "vector");
    // The test never calls Align, so TransferStringVector itself marks the strings as aligned.
    EXPECT_EQ(Child(*stringData, 0).m_MetaFlag, kInternalFieldFlag | kAlignBytesFlag);

    const TypeTree& blob = Child(tree, 1);
    EXPECT_EQ(blob.m_Type, "TypelessData");
    // Typeless data is an array node itself, with the size and the bytes as direct children and no
    // Array node between.
    EXPECT_EQ(blob.m_IsArray, 1);
    EXPECT_EQ(Child(blob, 1).m_Type, "UInt8");
    EXPECT_TRUE(blob.m_MetaFlag & kAlignBytesFlag);
}

TEST(TypeTree, ComparisonCopyAndLookUp)
{
    Sample sample;
    TypeTree a;
    TypeTree b;
    GenerateTypeTree(sample, a, 0, sizeof(Sample));
    GenerateTypeTree(sample, b, 0, sizeof(Sample));
    EXPECT_TRUE(a == b);

    // The strong flag and the index do not take part in comparison, so the trees stay equal; the
    // align flag below does.
    b.m_Children[0]->m_MetaFlag |= kStrongPPtrFieldFlag;
    b.m_Children[0]->m_Index = 99;
    EXPECT_TRUE(a == b);
    b.m_Children[0]->m_MetaFlag |= kAlignBytesFlag;
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    // A change in one child is enough to make the roots differ.
    b.m_Children[2]->m_Version = 2;
    EXPECT_FALSE(a == b);

    TypeTree copy(a);
    EXPECT_TRUE(copy == a);
    // Fathers must point into the copy; pointers into a would dangle once a is destroyed.
    EXPECT_EQ(copy.m_Children[0]->m_Father, &copy);
    EXPECT_EQ(copy.m_Children[0]->m_Children[0]->m_Father, copy.m_Children[0]);

    // Assigning a smaller tree drops the extra children.
    TypeTree small;
    small.m_Name = "Base";
    copy = small;
    EXPECT_TRUE(copy.m_Children.empty());

    EXPECT_EQ(FindTypeTreeByPath(a, "m_Pair.enabled"), a.m_Children[0]->m_Children[1]);
    // Segments must match a whole name, so prefixes fail, and a path that goes on below a leaf
    // finds nothing.
    EXPECT_EQ(FindTypeTreeByPath(a, "m_Pair.enable"), nullptr);
    EXPECT_EQ(FindTypeTreeByPath(a, "m_Pai"), nullptr);
    EXPECT_EQ(FindTypeTreeByPath(a, "m_Pair.enabled.x"), nullptr);
}

TEST(RenamedFieldRegistry, KeepsEachOldNameOnce)
{
    RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness");
    RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness");
    // Same text at another address, so this is a duplicate only if names are compared by content.
    std::string copied = "bouncyness";
    RegisterRenamedField("PhysicMaterial", copied.c_str(), "bounciness");
    RegisterRenamedField("PhysicMaterial", "bouncy", "bounciness");
    std::vector<const char*> oldNames = GetRenamedFieldOldNames("PhysicMaterial", "bounciness");
    ASSERT_EQ(oldNames.size(), 2u);
    // bouncy was registered last but comes first, so the result does not follow registration
    // order.
    EXPECT_STREQ(oldNames[0], "bouncy");
    EXPECT_STREQ(oldNames[1], "bouncyness");
    EXPECT_TRUE(GetRenamedFieldOldNames("Camera", "bounciness").empty());
}

TEST(RenamedFieldRegistry, HoldsTheEngineClassesRenames)
{
    // The new name comes before the old one here, the reverse of RegisterRenamedField's arguments.
    struct Row
    {
        const char* className;
        const char* newName;
        const char* oldName;
    };
    // Nothing in this test registers these, so the registry must already hold them.
    const Row rows[] = {
        {"MonoBehaviour", "m_ScriptingClassIdentifier", "m_EditorClassIdentifier"},
        {"SkinnedMeshRenderer", "m_Mesh", "m_LodMesh"},
        {"SkinnedMeshRenderer", "m_DisableAnimationWhenOffscreen", "m_Animation"},
        {"Camera", "orthographic", "is ortho graphic"},
        {"PhysicsManager", "m_BounceThreshold", "m_BounceTreshold"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.className) + "." + row.newName);
        std::vector<const char*> oldNames = GetRenamedFieldOldNames(row.className, row.newName);
        // Stops the test on a wrong count, before oldNames[0] is read from a possibly empty list.
        ASSERT_EQ(oldNames.size(), 1u);
        EXPECT_STREQ(oldNames[0], row.oldName);
    }
    // Keys are (class, new name): the same new name under another class is another key.
    EXPECT_STREQ(GetRenamedFieldOldNames("MeshFilter", "m_Mesh").at(0), "m_LodMesh");
    EXPECT_TRUE(GetRenamedFieldOldNames("MonoBehaviour", "m_Mesh").empty());
}
