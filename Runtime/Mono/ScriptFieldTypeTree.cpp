// The type-tree kind of script-field transfer: the nodes of every field kind. No value is read;
// reaching a nested class instance may create it (the same as the other kinds do).

#include <string>

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptFieldInstances.h"
#include "Runtime/Mono/ScriptFieldWalk.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace scriptfieldtypetree_detail
{
// Added to the vector, quaternion and float colour nodes, while the Rectf, Matrix4x4f, AABB and
// packed colour nodes go without it.
constexpr int32_t kVectorLikeMetaFlag = 0x200000;

// An unchecked cast: these routines may run only with a context whose transfer is a
// TypeTreeTransfer.
TypeTreeTransfer& TreeOf(CommandRunContext& context)
{
    return *static_cast<TypeTreeTransfer*>(context.transfer);
}

// The data pointer is null because a node describes layout, not a value. The size has to be set
// between Begin and End, while this node is the active one.
void LeafNode(TypeTreeTransfer& transfer, const char* name, const char* typeName, int32_t size, int32_t flags = 0)
{
    transfer.BeginTransfer(name, typeName, nullptr, flags);
    transfer.SetActiveByteSize(size);
    transfer.EndTransfer();
}

// The names array must hold at least count entries; a shorter count takes a prefix, so the x, y,
// z, w table with a count of 2 gives just x and y.
void FloatChildren(TypeTreeTransfer& transfer, const char* const* names, int count, int32_t flags = 0)
{
    for (int i = 0; i < count; ++i)
        LeafNode(transfer, names[i], "float", 4, flags);
}

// Produces the same shape as the kFieldKindVector3 case of ValueNode, so a change to one has to be
// made in the other.
void Vector3Node(TypeTreeTransfer& transfer, const char* name, int32_t flags)
{
    static const char* const kNames[] = {"x", "y", "z"};
    transfer.BeginTransfer(name, "Vector3f", nullptr, flags);
    transfer.AddActiveMetaFlags(kVectorLikeMetaFlag);
    FloatChildren(transfer, kNames, 3);
    transfer.EndTransfer();
}

// Returns null for a kind that is not a single number, which ValueNode uses as its test for a
// composite kind. Booleans share the UInt8 name.
const char* PrimitiveTypeName(ScriptFieldKind kind)
{
    switch (kind)
    {
    case kFieldKindBoolean:
    case kFieldKindUInt8: return "UInt8";
    case kFieldKindSInt8: return "SInt8";
    case kFieldKindSInt16: return "SInt16";
    case kFieldKindUInt16: return "UInt16";
    case kFieldKindInt: return "int";
    case kFieldKindUInt32: return "unsigned int";
    case kFieldKindSInt64: return "SInt64";
    case kFieldKindUInt64: return "UInt64";
    case kFieldKindFloat: return "float";
    case kFieldKindDouble: return "double";
    default: return nullptr;
    }
}

// The node of one value of a fixed-size kind (a field, or the "data" element of an array).
void ValueNode(TypeTreeTransfer& transfer, ScriptFieldKind kind, const char* name, int32_t flags)
{
    static const char* const kXYZW[] = {"x", "y", "z", "w"};
    static const char* const kRect[] = {"x", "y", "width", "height"};
    static const char* const kRGBA[] = {"r", "g", "b", "a"};
    // A primitive is one leaf and finishes here; what follows handles kinds built from several
    // leaves or given a version.
    if (const char* primitive = PrimitiveTypeName(kind))
    {
        LeafNode(transfer, name, primitive, static_cast<int32_t>(GetFixedFieldKindSize(kind)), flags);
        return;
    }
    switch (kind)
    {
    case kFieldKindVector2:
    case kFieldKindVector3:
    case kFieldKindVector4:
    case kFieldKindQuaternion:
    {
        static const char* const kTypes[] = {"Vector2f", "Vector3f", "Vector4f", "Quaternionf"};
        // The index picks both the type name and the child count. A Vector4 gets index 2, so
        // "Vector4f" with four floats; a quaternion gets index 3 and also takes four.
        int index = kind == kFieldKindVector2 ? 0 : kind == kFieldKindVector3 ? 1 : kind == kFieldKindVector4 ? 2 : 3;
        transfer.BeginTransfer(name, kTypes[index], nullptr, flags);
        transfer.AddActiveMetaFlags(kVectorLikeMetaFlag);
        FloatChildren(transfer, kXYZW, index == 0 ? 2 : index == 1 ? 3 : 4);
        break;
    }
    case kFieldKindRect:
        transfer.BeginTransfer(name, "Rectf", nullptr, flags);
        transfer.SetVersion(2);
        FloatChildren(transfer, kRect, 4);
        break;
    case kFieldKindMatrix4x4:
    {
        transfer.BeginTransfer(name, "Matrix4x4f", nullptr, flags);
        // One buffer is rewritten for each leaf: row 1, column 2 turns it into "e12". The names
        // run row by row from e00 to e33, and the last byte stays the terminator.
        char element[4] = {'e', '0', '0', '\0'};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                element[1] = static_cast<char>('0' + row);
                element[2] = static_cast<char>('0' + column);
                LeafNode(transfer, element, "float", 4);
            }
        break;
    }
    case kFieldKindBounds:
        transfer.BeginTransfer(name, "AABB", nullptr, flags);
        // Each vector node is closed inside Vector3Node before the next one opens, so centre and
        // extent become siblings under the AABB node.
        Vector3Node(transfer, "m_Center", 0);
        Vector3Node(transfer, "m_Extent", 0);
        break;
    case kFieldKindColor:
        transfer.BeginTransfer(name, "ColorRGBA", nullptr, flags);
        transfer.AddActiveMetaFlags(kVectorLikeMetaFlag);
        // Unlike the vector components, the colour channels carry the internal field flag.
        FloatChildren(transfer, kRGBA, 4, kInternalFieldFlag);
        break;
    case kFieldKindColor32:
        transfer.BeginTransfer(name, "ColorRGBA", nullptr, flags);
        // The type name is the same as for the float colour; the version and the single four-byte
        // leaf tell the two layouts apart.
        transfer.SetVersion(2);
        LeafNode(transfer, "rgba", "unsigned int", 4);
        break;
    case kFieldKindLayerMask:
        transfer.BeginTransfer(name, "BitField", nullptr, flags);
        transfer.SetVersion(2);
        LeafNode(transfer, "m_Bits", "unsigned int", 4);
        break;
    default:
        // No node has been opened for such a kind, so this returns rather than reaching the shared
        // EndTransfer, which would close the caller's node.
        return;
    }
    transfer.EndTransfer();
}

// A string is laid out as an array of one-byte characters inside a string node.
void StringNode(TypeTreeTransfer& transfer, const char* name, int32_t flags)
{
    transfer.BeginTransfer(name, "string", nullptr, flags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kInternalFieldFlag);
    LeafNode(transfer, "data", "char", 1);
    transfer.EndArrayTransfer();
    // Characters can end at any byte offset, so the alignment is requested after the array closes
    // but while the string node is still open.
    transfer.Align();
    transfer.EndTransfer();
}

// For a class called Foo this gives "PPtr<$Foo>". The dollar sign sets script class references
// apart from the engine types that PPtrNode is given, such as "PPtr<Font>".
std::string MakeScriptPPtrTypeName(const char* className)
{
    return std::string("PPtr<$") + className + ">";
}

void ReferenceNode(TypeTreeTransfer& transfer, const char* name, const char* className, int32_t flags)
{
    // The type name is a temporary string that is gone once this statement ends, so its pointer is
    // used for this call only.
    transfer.BeginTransfer(name, MakeScriptPPtrTypeName(className).c_str(), nullptr, flags);
    // TransferPPtrFields needs an ID to refer to; this one is a dummy, and the script's reference
    // is not consulted.
    int32_t unused = 0;
    transfer.TransferPPtrFields(unused);
    transfer.EndTransfer();
}

// Takes the complete type name, for references whose type is fixed by the GUIStyle layout rather
// than by a script class.
void PPtrNode(TypeTreeTransfer& transfer, const char* name, const char* typeName)
{
    transfer.BeginTransfer(name, typeName, nullptr, kNoFieldFlags);
    int32_t unused = 0;
    transfer.TransferPPtrFields(unused);
    transfer.EndTransfer();
}

// Adds only the children. The caller opens and closes the RectOffset node, which lets a script
// field and the offsets of a GUIStyle share this list.
void RectOffsetChildren(TypeTreeTransfer& transfer)
{
    for (const char* side : {"m_Left", "m_Right", "m_Top", "m_Bottom"})
        LeafNode(transfer, side, "int", 4);
}

void GUIStyleStateNode(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "GUIStyleState", nullptr, kNoFieldFlags);
    PPtrNode(transfer, "m_Background", "PPtr<Texture2D>");
    // Going through ValueNode gives the text colour the same layout as a Color field in a script.
    ValueNode(transfer, kFieldKindColor, "m_TextColor", kNoFieldFlags);
    transfer.EndTransfer();
}

void WrappedValueNode(TypeTreeTransfer& transfer, ScriptFieldKind kind, const char* name, int32_t flags)
{
    switch (kind)
    {
    case kFieldKindAnimationCurve:
    {
        // A default curve serves only to reach the member function that describes the layout; the
        // script's own curve is not touched. The gradient below works the same way.
        AnimationCurve curve;
        transfer.BeginTransfer(name, "AnimationCurve", nullptr, flags);
        curve.TransferTypeTree(transfer);
        break;
    }
    case kFieldKindGradient:
    {
        GradientNEW gradient;
        transfer.BeginTransfer(name, "GradientNEW", nullptr, flags);
        gradient.TransferTypeTree(transfer);
        break;
    }
    case kFieldKindGUIStyle:
        GUIStyleTypeTreeNode(transfer, name, flags);
        // GUIStyleTypeTreeNode opens and closes its own node, so a break here would end one node
        // too many.
        return;
    case kFieldKindRectOffset:
        transfer.BeginTransfer(name, "RectOffset", nullptr, flags);
        RectOffsetChildren(transfer);
        break;
    default:
        return;
    }
    transfer.EndTransfer();
}

void TypeTreeValueField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    ValueNode(transfer, command.record.valueKind, command.record.name, command.record.metaFlags);
    // One- and two-byte values are followed by an alignment so that the next field starts on a
    // boundary: a UInt8 of size 1 gets one, an int of size 4 does not.
    if (GetFixedFieldKindSize(command.record.valueKind) <= 2)
        transfer.Align();
}

void TypeTreeStringField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    StringNode(TreeOf(context), command.record.name, command.record.metaFlags);
}

void TypeTreeObjectReferenceField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ReferenceNode(TreeOf(context), command.record.name, command.record.className, command.record.metaFlags);
}

void TypeTreeWrappedValueField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    WrappedValueNode(TreeOf(context), command.record.valueKind, command.record.name, command.record.metaFlags);
}

// The nested commands run between Begin and End, which is what makes their nodes children of this
// class's node.
void TypeTreeNestedClassField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    // Takes the nested commands from the context as the range from first up to last; they are run
    // below, inside this field's node.
    context.ClaimCommands(command.nestedCount, first, last);
    ScriptingFieldHolder nested = GetNestedFieldInstance(command, context);
    transfer.BeginTransfer(command.record.name, command.record.className, nullptr, command.record.metaFlags);
    RunNestedScriptFieldCommands(first, last, context, static_cast<char*>(nested.data), nested.isObject,
                                 command.record.valueClass);
    transfer.EndTransfer();
}

// Builds a vector node, an Array node within it, and one element description within that.
void TypeTreeArrayField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    transfer.BeginTransfer(command.record.name, "vector", nullptr, command.record.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // Called once, whatever the array's length, since a single "data" node describes every
    // element.
    command.elementRoutine(command, context);
    transfer.EndArrayTransfer();
    ScriptFieldKind kind = command.record.valueKind;
    bool byteElements = kind == kFieldKindUInt8 || kind == kFieldKindBoolean;
    // Byte elements are aligned here, inside the vector node, and again after it closes. SInt8 and
    // 16-bit elements get only the later alignment, and an int array gets neither.
    if (byteElements)
        transfer.Align();
    transfer.EndTransfer();
    if (byteElements || kind == kFieldKindSInt8 || kind == kFieldKindSInt16 || kind == kFieldKindUInt16)
        transfer.Align();
}

// Elements carry no field flags, because the field's own are already on the vector node. They are
// not aligned one by one either, as small elements lie packed; TypeTreeArrayField aligns after the
// whole array.
void TypeTreeValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ValueNode(TreeOf(context), command.record.valueKind, "data", kNoFieldFlags);
}

void TypeTreeStringArray(const ScriptFieldCommand&, CommandRunContext& context)
{
    StringNode(TreeOf(context), "data", kNoFieldFlags);
}

void TypeTreeObjectReferenceArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ReferenceNode(TreeOf(context), "data", command.record.className, kNoFieldFlags);
}

void TypeTreeWrappedValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    WrappedValueNode(TreeOf(context), command.record.valueKind, "data", kNoFieldFlags);
}

// Opens its own nodes instead of going through TypeTreeArrayField: the outer node is typed with
// the class name rather than "vector", and the element is typed "Generic Mono".
void TypeTreeNestedClassArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    context.ClaimCommands(command.nestedCount, first, last);
    transfer.BeginTransfer(command.record.name, command.record.className, nullptr, command.record.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "Generic Mono", nullptr, kNoFieldFlags);
    // The commands run once with no instance, so the element layout comes out the same for an
    // empty array as for a full one.
    RunNestedScriptFieldCommands(first, last, context, nullptr, true, command.record.valueClass);
    // The three ends close the element, the Array node and the field, in the reverse of the order
    // they were opened.
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

ScriptFieldKindRoutines MakeTypeTreeRoutines()
{
    ScriptFieldKindRoutines routines{};
    routines.kindKey = kTransferKindTypeTree;
    // Every fixed-size kind shares one pair of routines, which tell the kinds apart through the
    // command's valueKind.
    SetFixedSizeKindRoutines(routines, &TypeTreeValueField, &TypeTreeValueArray);
    routines.field[kFieldKindString] = &TypeTreeStringField;
    routines.arrayElements[kFieldKindString] = &TypeTreeStringArray;
    routines.field[kFieldKindObjectReference] = &TypeTreeObjectReferenceField;
    routines.arrayElements[kFieldKindObjectReference] = &TypeTreeObjectReferenceArray;
    SetWrappedValueKindRoutines(routines, &TypeTreeWrappedValueField, &TypeTreeWrappedValueArray);
    // Assigned after the helper call, so GUIStyle uses the wrapped-value routines whatever the
    // helper does with that entry.
    routines.field[kFieldKindGUIStyle] = &TypeTreeWrappedValueField;
    routines.arrayElements[kFieldKindGUIStyle] = &TypeTreeWrappedValueArray;
    routines.arrayField = &TypeTreeArrayField;
    routines.nestedClassField = &TypeTreeNestedClassField;
    routines.nestedClassArray = &TypeTreeNestedClassArray;
    routines.callback = &RunScriptFieldCallback;
    return routines;
}
}  // namespace scriptfieldtypetree_detail

// The order of the calls is the order of the fields in the described layout, so moving one changes
// where the later fields are expected.
void GUIStyleTypeTreeNode(TypeTreeTransfer& transfer, const char* name, int32_t flags)
{
    using namespace scriptfieldtypetree_detail;
    transfer.BeginTransfer(name, "GUIStyle", nullptr, flags);
    StringNode(transfer, "m_Name", kNoFieldFlags);
    // StringNode has already aligned within the string node; this one applies after that node has
    // closed.
    transfer.Align();
    for (const char* state : {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive",
                              "m_OnFocused"})
        GUIStyleStateNode(transfer, state);
    for (const char* offset : {"m_Border", "m_Margin", "m_Padding", "m_Overflow"})
    {
        transfer.BeginTransfer(offset, "RectOffset", nullptr, kNoFieldFlags);
        RectOffsetChildren(transfer);
        transfer.EndTransfer();
    }
    PPtrNode(transfer, "m_Font", "PPtr<Font>");
    for (const char* field : {"m_FontSize", "m_FontStyle", "m_Alignment"})
        LeafNode(transfer, field, "int", 4);
    LeafNode(transfer, "m_WordWrap", "bool", 1);
    LeafNode(transfer, "m_RichText", "bool", 1);
    // The two one-byte flags take two bytes together, so one alignment after the pair is enough to
    // put the next int on a boundary.
    transfer.Align();
    LeafNode(transfer, "m_TextClipping", "int", 4);
    LeafNode(transfer, "m_ImagePosition", "int", 4);
    ValueNode(transfer, kFieldKindVector2, "m_ContentOffset", kNoFieldFlags);
    LeafNode(transfer, "m_FixedWidth", "float", 4);
    LeafNode(transfer, "m_FixedHeight", "float", 4);
    LeafNode(transfer, "m_StretchWidth", "bool", 1);
    LeafNode(transfer, "m_StretchHeight", "bool", 1);
    // The trailing flags are padded as well, so whatever follows a style, such as the next array
    // element, starts aligned.
    transfer.Align();
    transfer.EndTransfer();
}

const ScriptFieldKindRoutines& GetTypeTreeRoutines()
{
    // Filled on the first call and shared by every later one.
    static const ScriptFieldKindRoutines s_Routines = scriptfieldtypetree_detail::MakeTypeTreeRoutines();
    return s_Routines;
}
