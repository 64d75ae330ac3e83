/*
 * Checks the tree of type nodes that the script-field transfer builds for managed classes. Each
 * test fills an empty tree through the fixture, then looks nodes up by dotted path and compares
 * type name, byte size and alignment with a table. A few flag, version and child-order checks on
 * single nodes follow.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

using namespace sftest;
using managed::New;
using managed::Ref;

namespace
{
class ScriptFieldTypeTreeTest : public ScriptFieldClassesTest
{
protected:
    // The begin and end calls put the script fields under one root node, and lookups start below
    // it: the path is "m_Bool", not "Base.m_Bool". The class is a parameter of its own because the
    // instance may be null.
    static void Generate(managed::Object* instance, managed::Class* klass, TypeTree& tree)
    {
        TypeTreeTransfer transfer(tree, 0, nullptr, 0);
        transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoFieldFlags);
        TransferScriptFieldsTypeTree(transfer, instance, klass, nullptr);
        transfer.EndTransfer();
    }
};

// A size of -1 marks a node whose length depends on its content, and a parent takes it over:
// Nested holds a string, so it is -1 too. The align flag is the node's own: m_String has none
// although its Array child does.
struct NodeExpectation
{
    const char* path;
    const char* type;
    int32_t byteSize;
    bool aligned;
};

void ExpectNodes(const TypeTree& tree, std::initializer_list<NodeExpectation> expectations)
{
    for (const NodeExpectation& expected : expectations)
    {
        const TypeTree* node = FindTypeTreeByPath(tree, expected.path);
        // A fatal assertion returns from this helper only: the rows after a missing node are
        // skipped, but the calling test goes on.
        ASSERT_NE(node, nullptr) << expected.path;
        EXPECT_EQ(node->m_Type, expected.type) << expected.path;
        EXPECT_EQ(node->m_ByteSize, expected.byteSize) << expected.path;
        EXPECT_EQ((node->m_MetaFlag & kAlignBytesFlag) != 0, expected.aligned) << expected.path;
    }
}

TEST_F(ScriptFieldTypeTreeTest, SingleFieldsGetTheEngineNodes)
{
    TypeTree tree;
    Ref<AllKinds> instance = New<AllKinds>();
    Generate(instance.Get(), AllKinds::StaticClass(), tree);
    // Fixed sizes are sums of the parts: the matrix is 16 floats of 4 bytes, so 64, and a PPtr is
    // two ints, so 8. The one-byte fields carry the align flag, while ints and floats fill four
    // bytes by themselves.
    ExpectNodes(tree, {
        {"m_Bool", "UInt8", 1, true},
        {"m_Byte", "UInt8", 1, true},
        {"m_SByte", "SInt8", 1, true},
        {"m_Int", "int", 4, false},
        {"m_Double", "double", 8, false},
        {"m_String", "string", -1, false},
        {"m_String.Array", "Array", -1, true},
        {"m_String.Array.data", "char", 1, false},
        {"m_Vector2", "Vector2f", 8, false},
        {"m_Vector3.z", "float", 4, false},
        {"m_Rect.height", "float", 4, false},
        {"m_Quaternion.w", "float", 4, false},
        {"m_Matrix", "Matrix4x4f", 64, false},
        {"m_Matrix.e01", "float", 4, false},
        {"m_Bounds.m_Extent.z", "float", 4, false},
        {"m_Color.a", "float", 4, false},
        {"m_Color32.rgba", "unsigned int", 4, false},
        {"m_Layers.m_Bits", "unsigned int", 4, false},
        {"m_ByteEnum", "UInt8", 1, true},
        {"m_IntEnum", "int", 4, false},
        {"m_Texture", "PPtr<$Texture2D>", 8, false},
        {"m_Texture.m_PathID", "int", 4, false},
        {"m_Curve", "AnimationCurve", -1, false},
        {"m_Curve.m_Curve.Array.data", "Keyframe", 16, false},
        {"m_Gradient", "GradientNEW", 66, false},
        {"m_Offsets.m_Bottom", "int", 4, false},
        {"m_Point", "Point", 8, false},
        {"m_Point.py", "float", 4, false},
        {"m_Nested", "Nested", -1, false},
        {"m_Nested.m_Texture", "PPtr<$Texture2D>", 8, false},
    });
    const TypeTree* matrix = FindTypeTreeByPath(tree, "m_Matrix");
    // Children run row by row, four to a row, so index 4 is the first element of row 1.
    EXPECT_EQ(matrix->m_Children[4]->m_Name, "e10");
    // Of the two bits in this mask the bool has both and the int only 0x800, so 0x100 tells them
    // apart.
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Bool")->m_MetaFlag & 0x900, 0x900);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Int")->m_MetaFlag & 0x900, 0x800);
    EXPECT_NE(FindTypeTreeByPath(tree, "m_Vector3")->m_MetaFlag & 0x200000, 0);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Rect")->m_Version, 2);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Color32")->m_Version, 2);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Curve")->m_Version, 2);
    // Reaching a null nested class field stores a new default instance into it.
    ASSERT_FALSE(instance->m_Nested.IsNull());
    // The test never sets this value, so 11 is a default of the instance that the run created.
    EXPECT_EQ(instance->m_Nested->m_Value, 11);
}

TEST_F(ScriptFieldTypeTreeTest, ArraysAndListsAreVectorsOfTheirElements)
{
    TypeTree tree;
    // Without an instance the tree has to come from the class alone.
    Generate(nullptr, AllArrays::StaticClass(), tree);
    // The container node is called vector, except that m_Points and m_NestedList carry the name of
    // their element class. For m_Shorts the flag sits on the container and not on the 2-byte data
    // node, so padding follows the last element and not each one.
    ExpectNodes(tree, {
        {"m_Bools", "vector", -1, true},
        {"m_Bools.Array", "Array", -1, true},
        {"m_Bools.Array.data", "UInt8", 1, false},
        {"m_Bytes.Array", "Array", -1, true},
        {"m_SBytes", "vector", -1, true},
        {"m_SBytes.Array", "Array", -1, false},
        {"m_Shorts", "vector", -1, true},
        {"m_Shorts.Array.data", "SInt16", 2, false},
        {"m_Chars.Array.data", "UInt16", 2, false},
        {"m_UInts.Array.data", "unsigned int", 4, false},
        {"m_Longs", "vector", -1, false},
        {"m_Longs.Array.data", "SInt64", 8, false},
        {"m_ULongs.Array.data", "UInt64", 8, false},
        {"m_Strings.Array.data", "string", -1, false},
        {"m_Strings.Array.data.Array.data", "char", 1, false},
        {"m_Vectors.Array.data", "Vector3f", 12, false},
        {"m_Matrices.Array.data.e33", "float", 4, false},
        {"m_Enums.Array.data", "int", 4, false},
        {"m_Textures.Array.data", "PPtr<$Texture2D>", 8, false},
        {"m_TextureList.Array.data.m_FileID", "int", 4, false},
        {"m_Curves.Array.data", "AnimationCurve", -1, false},
        {"m_Gradients.Array.data", "GradientNEW", 66, false},
        {"m_OffsetArray.Array.data", "RectOffset", 16, false},
        {"m_Points", "Point", -1, false},
        {"m_Points.Array.data", "Generic Mono", 8, false},
        {"m_Points.Array.data.px", "int", 4, false},
        {"m_NestedList", "Nested", -1, false},
        {"m_NestedList.Array.data.m_Label", "string", -1, false},
    });
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Bools")->m_MetaFlag & 0x900, 0x900);
}
}  // namespace
