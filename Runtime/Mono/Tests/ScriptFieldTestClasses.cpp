/*
 * Describes the test classes to the managed runtime and plugs them into the scripting manager. The
 * registration blocks give C++ types a script-side image, namespace and name, then list the
 * fields, methods and marks that reflection can see. SetUpScriptFieldClasses puts the resulting
 * class objects in the manager's common table, adds the script image as a script assembly and maps
 * two native class IDs. TearDownScriptFieldClasses undoes just the class-ID mappings. The two
 * serialization callbacks write to a log supplied by the test, so call order can be checked.
 */
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"

using namespace sftest;

MANAGED_REGISTER(sftest::EngineObject, kEngineImage, "ZelvoEngine", "Object")
{
    // Both members are public in C++; Private() affects only how the script side sees them.
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}
// The script name is "MonoBehaviour", unlike the C++ name, so a lookup by name must use the string
// given here.
MANAGED_REGISTER(sftest::MonoBehaviourBase, kEngineImage, "ZelvoEngine", "MonoBehaviour") {}
MANAGED_REGISTER(sftest::Texture2D, kEngineImage, "ZelvoEngine", "Texture2D") {}
MANAGED_REGISTER(sftest::Mesh, kEngineImage, "ZelvoEngine", "Mesh") {}
MANAGED_REGISTER(sftest::Vector2, kEngineImage, "ZelvoEngine", "Vector2")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
}
MANAGED_REGISTER(sftest::Vector3, kEngineImage, "ZelvoEngine", "Vector3")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
MANAGED_REGISTER(sftest::Vector4, kEngineImage, "ZelvoEngine", "Vector4")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
    MANAGED_FIELD(w);
}
MANAGED_REGISTER(sftest::Rect, kEngineImage, "ZelvoEngine", "Rect")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
}
MANAGED_REGISTER(sftest::Quaternion, kEngineImage, "ZelvoEngine", "Quaternion")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
    MANAGED_FIELD(w);
}
// The member is a plain C++ float[16], not a managed::Array, hence the native-field macro.
MANAGED_REGISTER(sftest::Matrix4x4, kEngineImage, "ZelvoEngine", "Matrix4x4")
{ MANAGED_NATIVE_FIELD(m); }
MANAGED_REGISTER(sftest::Bounds, kEngineImage, "ZelvoEngine", "Bounds")
{
    MANAGED_FIELD(center);
    MANAGED_FIELD(extents);
}
MANAGED_REGISTER(sftest::Color, kEngineImage, "ZelvoEngine", "Color")
{
    MANAGED_FIELD(r);
    MANAGED_FIELD(g);
    MANAGED_FIELD(b);
    MANAGED_FIELD(a);
}
MANAGED_REGISTER(sftest::Color32, kEngineImage, "ZelvoEngine", "Color32")
{
    MANAGED_FIELD(r);
    MANAGED_FIELD(g);
    MANAGED_FIELD(b);
    MANAGED_FIELD(a);
}
MANAGED_REGISTER(sftest::LayerMask, kEngineImage, "ZelvoEngine", "LayerMask")
{ MANAGED_FIELD(mask); }
// The wrapper owns the record behind m_Ptr: Construct() allocates it and the destructor deletes
// it. Two wrappers must therefore never hold the same pointer.
MANAGED_REGISTER(sftest::CurveWrapper, kEngineImage, "ZelvoEngine", "AnimationCurve") { MANAGED_FIELD(m_Ptr).Private(); }
MANAGED_REGISTER(sftest::GradientWrapper, kEngineImage, "ZelvoEngine", "Gradient") { MANAGED_FIELD(m_Ptr).Private(); }
// Here m_Ptr is an array of four ints, set to 1, 2, 3, 4 by Construct() and released with
// delete[].
MANAGED_REGISTER(sftest::RectOffsetWrapper, kEngineImage, "ZelvoEngine", "RectOffset") { MANAGED_FIELD(m_Ptr).Private(); }
MANAGED_REGISTER(sftest::SerializeField, kEngineImage, "ZelvoEngine", "SerializeField") {}
MANAGED_REGISTER(sftest::SerializePrivateVariables, kEngineImage, "ZelvoEngine", "SerializePrivateVariables") {}
MANAGED_REGISTER(sftest::ISerializationCallbackReceiver, kEngineImage, "ZelvoEngine", "ISerializationCallbackReceiver")
{
    MANAGED_METHOD(OnBeforeSerialize);
    MANAGED_METHOD(OnAfterDeserialize);
}

namespace sftest
{
// The enums differ in underlying type: 8, 32 and 64 bits. ByteEnum::B is 200, which would turn
// negative if read as a signed byte, and IntEnum::B is -7, which would turn large if read as
// unsigned.
MANAGED_ENUM(ByteEnum, kScriptImage, "", "ByteEnum")
MANAGED_ENUM(IntEnum, kScriptImage, "", "IntEnum")
MANAGED_ENUM(LongEnum, kScriptImage, "", "LongEnum")
}  // namespace sftest

MANAGED_REGISTER(sftest::Point, kScriptImage, "", "Point")
{
    builder.Serializable();
    MANAGED_FIELD(px);
    MANAGED_FIELD(py);
}

MANAGED_REGISTER(sftest::Nested, kScriptImage, "", "Nested")
{
    builder.Serializable();
    // Construct() sets this to 11 while the member initializer gives 0, so the value shows whether
    // the script constructor ran.
    MANAGED_FIELD(m_Value);
    MANAGED_FIELD(m_Label);
    MANAGED_FIELD(m_Texture);
}

MANAGED_REGISTER(sftest::AllKinds, kScriptImage, "", "AllKinds")
{
    MANAGED_FIELD(m_Bool);
    MANAGED_FIELD(m_Byte);
    MANAGED_FIELD(m_SByte);
    MANAGED_FIELD(m_Int);
    MANAGED_FIELD(m_Float);
    MANAGED_FIELD(m_Double);
    MANAGED_FIELD(m_String);
    MANAGED_FIELD(m_Vector2);
    MANAGED_FIELD(m_Vector3);
    MANAGED_FIELD(m_Vector4);
    MANAGED_FIELD(m_Rect);
    MANAGED_FIELD(m_Quaternion);
    MANAGED_FIELD(m_Matrix);
    MANAGED_FIELD(m_Bounds);
    MANAGED_FIELD(m_Color);
    MANAGED_FIELD(m_Color32);
    MANAGED_FIELD(m_Layers);
    MANAGED_FIELD(m_ByteEnum);
    MANAGED_FIELD(m_IntEnum);
    MANAGED_FIELD(m_Texture);
    MANAGED_FIELD(m_Curve);
    MANAGED_FIELD(m_Gradient);
    MANAGED_FIELD(m_Offsets);
    MANAGED_FIELD(m_Point);
    MANAGED_FIELD(m_Nested);
}

MANAGED_REGISTER(sftest::AllArrays, kScriptImage, "", "AllArrays")
{
    MANAGED_FIELD(m_Bools);
    MANAGED_FIELD(m_Bytes);
    MANAGED_FIELD(m_SBytes);
    MANAGED_FIELD(m_Shorts);
    MANAGED_FIELD(m_UShorts);
    MANAGED_FIELD(m_Chars);
    MANAGED_FIELD(m_Ints);
    MANAGED_FIELD(m_UInts);
    MANAGED_FIELD(m_Longs);
    MANAGED_FIELD(m_ULongs);
    MANAGED_FIELD(m_Floats);
    MANAGED_FIELD(m_Doubles);
    MANAGED_FIELD(m_Strings);
    MANAGED_FIELD(m_StringList);
    MANAGED_FIELD(m_Vectors);
    MANAGED_FIELD(m_Matrices);
    MANAGED_FIELD(m_Colors32);
    MANAGED_FIELD(m_Enums);
    MANAGED_FIELD(m_Textures);
    MANAGED_FIELD(m_TextureList);
    MANAGED_FIELD(m_Curves);
    MANAGED_FIELD(m_Gradients);
    MANAGED_FIELD(m_OffsetArray);
    MANAGED_FIELD(m_Points);
    MANAGED_FIELD(m_NestedList);
}

// Its one int field is ordinary; what sets this class apart from Nested is that Serializable() is
// not called.
MANAGED_REGISTER(sftest::Unserializable, kScriptImage, "", "Unserializable") { MANAGED_FIELD(m_Value); }
MANAGED_REGISTER(sftest::AbstractNested, kScriptImage, "", "AbstractNested")
{
    // The class is abstract only in its managed description; in C++ it has no pure virtual method.
    builder.Serializable().Abstract();
    MANAGED_FIELD(m_Value);
}

MANAGED_REGISTER(sftest::FieldRules, kScriptImage, "", "FieldRules")
{
    MANAGED_FIELD(m_Public);
    // m_Private and m_Hidden are both private ints and differ only in this attribute, so a
    // difference in their treatment comes from SerializeField alone.
    MANAGED_FIELD(m_Private).Private().Attribute(managed::New<sftest::SerializeField>());
    MANAGED_FIELD(m_Hidden).Private();
    MANAGED_STATIC_FIELD(s_Static);
    MANAGED_FIELD(m_ReadOnly).ReadOnly();
    MANAGED_FIELD(m_NotSerialized).NotSerialized();
    // A dot cannot occur in a C++ identifier, so the name, offset and type are passed by hand. The
    // type must be kept in step with the declaration of m_Dotted.
    builder.Field("m_Dotted.Backing", offsetof(Self, m_Dotted), managed::FieldTypeOf<int32_t>());
    MANAGED_FIELD(m_Long);
    MANAGED_FIELD(m_UInt);
    MANAGED_FIELD(m_Short);
    MANAGED_FIELD(m_LongArray);
    MANAGED_FIELD(m_LongList);
    MANAGED_FIELD(m_Delegate);
    // Refers to its own class, as SelfHolder::m_Next does, but FieldRules descends from
    // EngineObject and SelfHolder does not.
    MANAGED_FIELD(m_Self);
    MANAGED_FIELD(m_LongEnum);
    MANAGED_FIELD(m_Unserializable);
    MANAGED_FIELD(m_Abstract);
    MANAGED_FIELD(m_CoreLibrary);
    MANAGED_FIELD(m_ListOfArrays);
    MANAGED_FIELD(m_Interface);
    MANAGED_FIELD(m_SelfHolder);
}

MANAGED_REGISTER(sftest::SelfHolder, kScriptImage, "", "SelfHolder")
{
    builder.Serializable();
    MANAGED_FIELD(m_Value);
    MANAGED_FIELD(m_Next);
}

MANAGED_REGISTER(sftest::PrivateVariables, kScriptImage, "", "PrivateVariables")
{
    // The attribute sits on the class, and m_Private carries none of its own, in contrast to
    // FieldRules::m_Private.
    builder.Attribute(managed::New<sftest::SerializePrivateVariables>());
    MANAGED_FIELD(m_Private).Private();
}

MANAGED_REGISTER(sftest::BaseScript, kScriptImage, "", "BaseScript") { MANAGED_FIELD(m_BaseValue); }
// Lists only the field it adds; m_BaseValue is registered by BaseScript, the parent named in
// MANAGED_CLASS.
MANAGED_REGISTER(sftest::DerivedScript, kScriptImage, "", "DerivedScript") { MANAGED_FIELD(m_DerivedValue); }

MANAGED_REGISTER(sftest::CallbackScript, kScriptImage, "", "CallbackScript")
{
    // MANAGED_CLASS names only MonoBehaviourBase as parent, so the interface has to be declared to
    // the runtime separately.
    builder.Implements<sftest::ISerializationCallbackReceiver>();
    MANAGED_FIELD(m_Value);
    // Points to a vector owned by the test; the script object never frees it, so the vector must
    // outlive any callback.
    MANAGED_NATIVE_FIELD(m_Log);
    MANAGED_METHOD(OnBeforeSerialize);
    MANAGED_METHOD(OnAfterDeserialize);
}

// Logs m_Value as it is at the moment of the call: with 5 it appends "before:5". Without a log it
// does nothing.
void sftest::CallbackScript::OnBeforeSerialize()
{
    if (m_Log)
        m_Log->push_back("before:" + std::to_string(m_Value));
}

// The entry shows whether fields were written before the callback: if m_Value goes from 0 to 5
// first, it reads "after:5", otherwise "after:0".
void sftest::CallbackScript::OnAfterDeserialize()
{
    if (m_Log)
        m_Log->push_back("after:" + std::to_string(m_Value));
}

MANAGED_REGISTER(sftest::Pong, kScriptImage, "Game", "Pong")
{
    builder.Serializable();
    // An int here but a float in Ping, so the same field name has a different type at alternate
    // levels of the cycle.
    MANAGED_FIELD(m_Depth);
    MANAGED_FIELD(m_Ping);
}
MANAGED_REGISTER(sftest::Ping, kScriptImage, "Game", "Ping")
{
    builder.Serializable();
    MANAGED_FIELD(m_Depth);
    MANAGED_FIELD(m_Pong);
}
// The chain starts at a Ping and then alternates: Ping, Pong, Ping and so on.
MANAGED_REGISTER(sftest::Cycle, kScriptImage, "", "Cycle") { MANAGED_FIELD(m_Start); }

MANAGED_REGISTER(sftest::VersionOne, kScriptImage, "", "VersionOne")
{
    MANAGED_FIELD(m_Kept);
    MANAGED_FIELD(m_Name);
    MANAGED_FIELD(m_Removed);
}
// Compared with VersionOne, m_Removed is gone and a string and an int array follow the two shared
// fields. The versions have separate script names, so they can be registered side by side.
MANAGED_REGISTER(sftest::VersionTwo, kScriptImage, "", "VersionTwo")
{
    MANAGED_FIELD(m_Kept);
    MANAGED_FIELD(m_Name);
    MANAGED_FIELD(m_Added);
    MANAGED_FIELD(m_AddedArray);
}
MANAGED_REGISTER(sftest::VersionThree, kScriptImage, "", "VersionThree") { MANAGED_FIELD(m_Kept); }

MANAGED_REGISTER(sftest::Small, kScriptImage, "", "Small")
{
    MANAGED_FIELD(m_Byte);
    MANAGED_FIELD(m_Int);
    MANAGED_FIELD(m_Text);
    MANAGED_FIELD(m_Shorts);
    MANAGED_FIELD(m_Matrix);
    MANAGED_FIELD(m_Ints);
    MANAGED_FIELD(m_Texture);
}

MANAGED_REGISTER(sftest::Segment, kScriptImage, "", "Segment")
{
    builder.Serializable();
    MANAGED_FIELD(from);
    // A single byte between two Points of 8 bytes each. With four-byte alignment the second Point
    // starts at offset 12, not 9, so a Segment takes 20 bytes in memory for 17 bytes of values.
    MANAGED_FIELD(flag);
    MANAGED_FIELD(to);
}

MANAGED_REGISTER(sftest::Segments, kScriptImage, "", "Segments")
{
    MANAGED_FIELD(m_Before);
    MANAGED_FIELD(m_Segment);
    MANAGED_FIELD(m_Segments);
}

// Serializable but without fields, so an element has no field values to contribute and only the
// element count can vary.
MANAGED_REGISTER(sftest::Marker, kScriptImage, "", "Marker") { builder.Serializable(); }

MANAGED_REGISTER(sftest::Markers, kScriptImage, "", "Markers")
{
    MANAGED_FIELD(m_Enabled);
    MANAGED_FIELD(m_Count);
    MANAGED_FIELD(m_MarkerArray);
    MANAGED_FIELD(m_MarkerList);
}

// The count is part of the name: four ints, four floats, two bools, two Vector3, one Quaternion,
// one Color, two strings, a texture reference, an array, a list and a Point make 20.
MANAGED_REGISTER(sftest::Mixed20, kScriptImage, "", "Mixed20")
{
    MANAGED_FIELD(m_I0);
    MANAGED_FIELD(m_I1);
    MANAGED_FIELD(m_I2);
    MANAGED_FIELD(m_I3);
    MANAGED_FIELD(m_F0);
    MANAGED_FIELD(m_F1);
    MANAGED_FIELD(m_F2);
    MANAGED_FIELD(m_F3);
    MANAGED_FIELD(m_B0);
    MANAGED_FIELD(m_B1);
    MANAGED_FIELD(m_V0);
    MANAGED_FIELD(m_V1);
    MANAGED_FIELD(m_Q);
    MANAGED_FIELD(m_C);
    MANAGED_FIELD(m_S0);
    MANAGED_FIELD(m_S1);
    MANAGED_FIELD(m_T);
    MANAGED_FIELD(m_A);
    MANAGED_FIELD(m_L);
    MANAGED_FIELD(m_P);
}

void sftest::SetUpScriptFieldClasses()
{
    // A reference, so the assignments below change the manager's own table and replace whatever it
    // held.
    CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    common.monoBehaviour = MonoBehaviourBase::StaticClass();
    // There is no test class for this entry, nor for guiStyle below; writing null clears any
    // earlier value.
    common.scriptableObject = nullptr;
    common.engineObject = EngineObject::StaticClass();
    common.systemObject = managed::Object::StaticClass();
    common.multicastDelegate = managed::MulticastDelegate::StaticClass();
    common.vector2 = Vector2::StaticClass();
    common.vector3 = Vector3::StaticClass();
    common.vector4 = Vector4::StaticClass();
    common.rect = Rect::StaticClass();
    common.quaternion = Quaternion::StaticClass();
    common.matrix4x4 = Matrix4x4::StaticClass();
    common.bounds = Bounds::StaticClass();
    common.color = Color::StaticClass();
    common.color32 = Color32::StaticClass();
    common.layerMask = LayerMask::StaticClass();
    common.animationCurve = CurveWrapper::StaticClass();
    common.gradient = GradientWrapper::StaticClass();
    common.rectOffset = RectOffsetWrapper::StaticClass();
    common.guiStyle = nullptr;
    common.serializeField = SerializeField::StaticClass();
    common.serializePrivateVariables = SerializePrivateVariables::StaticClass();
    common.serializationCallbackReceiver = ISerializationCallbackReceiver::StaticClass();
    // Must be the same image name that the script classes were registered under. The engine image
    // is not added as a script assembly.
    GetMonoManager().AddScriptAssembly(managed::Image::Get(kScriptImage));
    // Ties the native class ID to the script class; teardown resets this entry and the Mesh one to
    // null.
    GetMonoManager().SetScriptingClassForClassID(kTexture2DClassID, Texture2D::StaticClass());
    GetMonoManager().SetScriptingClassForClassID(kMeshClassID, Mesh::StaticClass());
    InstallScriptingWrapperHooks();
}

// The common class table, the added assembly and the wrapper hooks stay as setup left them.
void sftest::TearDownScriptFieldClasses()
{
    GetMonoManager().SetScriptingClassForClassID(kTexture2DClassID, nullptr);
    GetMonoManager().SetScriptingClassForClassID(kMeshClassID, nullptr);
}
