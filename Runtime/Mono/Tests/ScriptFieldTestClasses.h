#pragma once
// Script-level classes for the script-field serialization tests: stand-ins for the engine's
// script classes (image "ScriptFieldEngine") and script classes of a script assembly
// ("ScriptFieldScripts") covering every field kind.
#include <algorithm>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptMessageMethods.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Curves/GradientNEW.h"

namespace sftest
{
inline constexpr const char* kEngineImage = "ScriptFieldEngine";
inline constexpr const char* kScriptImage = "ScriptFieldScripts";

// ---- Engine stand-ins ----
class EngineObject : public managed::Object
{
    MANAGED_CLASS(EngineObject, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

class MonoBehaviourBase : public EngineObject
{
    MANAGED_CLASS(MonoBehaviourBase, EngineObject)
public:
    template <class Derived>
    static void ListDeclaredEngineMethods(std::vector<const char*>& declared)
    {
        ListDeclaredScriptMessages<Derived>(declared);
    }
};

class Texture2D : public EngineObject
{
    MANAGED_CLASS(Texture2D, EngineObject)
};

class Mesh : public EngineObject
{
    MANAGED_CLASS(Mesh, EngineObject)
};

struct Vector2 { MANAGED_VALUE_TYPE(Vector2) float x, y; };
struct Vector3 { MANAGED_VALUE_TYPE(Vector3) float x, y, z; };
struct Vector4 { MANAGED_VALUE_TYPE(Vector4) float x, y, z, w; };
struct Rect { MANAGED_VALUE_TYPE(Rect) float x, y, width, height; };
struct Quaternion { MANAGED_VALUE_TYPE(Quaternion) float x, y, z, w; };
struct Matrix4x4  // column by column
{
    MANAGED_VALUE_TYPE(Matrix4x4)
    float m[16];
    bool operator==(const Matrix4x4& other) const { return std::equal(m, m + 16, other.m); }
};
struct Bounds { MANAGED_VALUE_TYPE(Bounds) Vector3 center, extents; };
struct Color { MANAGED_VALUE_TYPE(Color) float r, g, b, a; };
struct Color32 { MANAGED_VALUE_TYPE(Color32) uint8_t r, g, b, a; };
struct LayerMask { MANAGED_VALUE_TYPE(LayerMask) int32_t mask; };

// Wrapped engine values: the native record's pointer follows the header; the script
// constructor gives the wrapper its record.
class CurveWrapper : public managed::Object
{
    MANAGED_CLASS(CurveWrapper, managed::Object)
public:
    AnimationCurve* m_Ptr = nullptr;
    void Construct() { m_Ptr = new AnimationCurve(); }
    ~CurveWrapper() override { delete m_Ptr; }
};

class GradientWrapper : public managed::Object
{
    MANAGED_CLASS(GradientWrapper, managed::Object)
public:
    GradientNEW* m_Ptr = nullptr;
    void Construct() { m_Ptr = new GradientNEW(); }
    ~GradientWrapper() override { delete m_Ptr; }
};

class RectOffsetWrapper : public managed::Object
{
    MANAGED_CLASS(RectOffsetWrapper, managed::Object)
public:
    int32_t* m_Ptr = nullptr;
    void Construct() { m_Ptr = new int32_t[4]{1, 2, 3, 4}; }
    ~RectOffsetWrapper() override { delete[] m_Ptr; }
};

class SerializeField : public managed::Attribute
{
    MANAGED_CLASS(SerializeField, managed::Attribute)
};

class SerializePrivateVariables : public managed::Attribute
{
    MANAGED_CLASS(SerializePrivateVariables, managed::Attribute)
};

class ISerializationCallbackReceiver
{
    MANAGED_INTERFACE(ISerializationCallbackReceiver)
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

// ---- Script classes ----
enum class ByteEnum : uint8_t { A = 0, B = 200 };
MANAGED_ENUM_DECL(ByteEnum)
enum class IntEnum : int32_t { A = 0, B = -7 };
MANAGED_ENUM_DECL(IntEnum)
enum class LongEnum : int64_t { A = 0 };
MANAGED_ENUM_DECL(LongEnum)

struct Point
{
    MANAGED_VALUE_TYPE(Point)
    int32_t px;
    float py;
};

class Nested : public managed::Object
{
    MANAGED_CLASS(Nested, managed::Object)
public:
    int32_t m_Value = 0;
    managed::Ref<managed::String> m_Label;
    managed::Ref<Texture2D> m_Texture;
    void Construct() { m_Value = 11; }
};

// One field of every single-field kind.
class AllKinds : public MonoBehaviourBase
{
    MANAGED_CLASS(AllKinds, MonoBehaviourBase)
public:
    bool m_Bool = false;
    uint8_t m_Byte = 0;
    int8_t m_SByte = 0;
    int32_t m_Int = 0;
    float m_Float = 0;
    double m_Double = 0;
    managed::Ref<managed::String> m_String;
    Vector2 m_Vector2{};
    Vector3 m_Vector3{};
    Vector4 m_Vector4{};
    Rect m_Rect{};
    Quaternion m_Quaternion{};
    Matrix4x4 m_Matrix{};
    Bounds m_Bounds{};
    Color m_Color{};
    Color32 m_Color32{};
    LayerMask m_Layers{};
    ByteEnum m_ByteEnum = ByteEnum::A;
    IntEnum m_IntEnum = IntEnum::A;
    managed::Ref<Texture2D> m_Texture;
    managed::Ref<CurveWrapper> m_Curve;
    managed::Ref<GradientWrapper> m_Gradient;
    managed::Ref<RectOffsetWrapper> m_Offsets;
    Point m_Point{};
    managed::Ref<Nested> m_Nested;
};

// Arrays and lists of every element kind.
class AllArrays : public MonoBehaviourBase
{
    MANAGED_CLASS(AllArrays, MonoBehaviourBase)
public:
    template <class T> using Arr = managed::Ref<managed::Array<T>>;
    template <class T> using Lst = managed::Ref<managed::List<T>>;
    Arr<bool> m_Bools;
    Arr<uint8_t> m_Bytes;
    Arr<int8_t> m_SBytes;
    Lst<int16_t> m_Shorts;
    Lst<uint16_t> m_UShorts;
    Lst<char16_t> m_Chars;
    Arr<int32_t> m_Ints;
    Lst<uint32_t> m_UInts;
    Lst<int64_t> m_Longs;
    Lst<uint64_t> m_ULongs;
    Arr<float> m_Floats;
    Lst<double> m_Doubles;
    Arr<managed::Ref<managed::String>> m_Strings;
    Lst<managed::Ref<managed::String>> m_StringList;
    Arr<Vector3> m_Vectors;
    Lst<Matrix4x4> m_Matrices;
    Arr<Color32> m_Colors32;
    Arr<IntEnum> m_Enums;
    Arr<managed::Ref<Texture2D>> m_Textures;
    Lst<managed::Ref<Texture2D>> m_TextureList;
    Arr<managed::Ref<CurveWrapper>> m_Curves;
    Lst<managed::Ref<GradientWrapper>> m_Gradients;
    Arr<managed::Ref<RectOffsetWrapper>> m_OffsetArray;
    Arr<Point> m_Points;
    Lst<managed::Ref<Nested>> m_NestedList;
};

// The field rules.
class Unserializable : public managed::Object
{
    MANAGED_CLASS(Unserializable, managed::Object)
public:
    int32_t m_Value = 0;
};

class AbstractNested : public managed::Object
{
    MANAGED_CLASS(AbstractNested, managed::Object)
public:
    int32_t m_Value = 0;
};

// Holds a field of its own type, which is not serialized (it is no engine object).
class SelfHolder : public managed::Object
{
    MANAGED_CLASS(SelfHolder, managed::Object)
public:
    int32_t m_Value = 0;
    managed::Ref<SelfHolder> m_Next;
};

class FieldRules : public MonoBehaviourBase
{
    MANAGED_CLASS(FieldRules, MonoBehaviourBase)
public:
    int32_t m_Public = 0;
    int32_t m_Private = 0;
    int32_t m_Hidden = 0;
    static inline int32_t s_Static = 0;
    int32_t m_ReadOnly = 0;
    int32_t m_NotSerialized = 0;
    int32_t m_Dotted = 0;
    int64_t m_Long = 0;
    uint32_t m_UInt = 0;
    int16_t m_Short = 0;
    managed::Ref<managed::Array<int64_t>> m_LongArray;
    managed::Ref<managed::List<int64_t>> m_LongList;
    managed::Ref<managed::MulticastDelegate> m_Delegate;
    managed::Ref<FieldRules> m_Self;
    LongEnum m_LongEnum = LongEnum::A;
    managed::Ref<Unserializable> m_Unserializable;
    managed::Ref<AbstractNested> m_Abstract;
    managed::Ref<managed::Exception> m_CoreLibrary;
    managed::Ref<managed::List<managed::Ref<managed::Array<int32_t>>>> m_ListOfArrays;
    managed::Ref<ISerializationCallbackReceiver> m_Interface;
    managed::Ref<SelfHolder> m_SelfHolder;
};

class PrivateVariables : public MonoBehaviourBase
{
    MANAGED_CLASS(PrivateVariables, MonoBehaviourBase)
public:
    int32_t m_Private = 0;
};

class BaseScript : public MonoBehaviourBase
{
    MANAGED_CLASS(BaseScript, MonoBehaviourBase)
public:
    int32_t m_BaseValue = 0;
};

class DerivedScript : public BaseScript
{
    MANAGED_CLASS(DerivedScript, BaseScript)
public:
    int32_t m_DerivedValue = 0;
};

// Records the order of callbacks and field writes.
class CallbackScript : public MonoBehaviourBase, public ISerializationCallbackReceiver
{
    MANAGED_CLASS(CallbackScript, MonoBehaviourBase)
public:
    int32_t m_Value = 0;
    std::vector<std::string>* m_Log = nullptr;  // a native field: test-side record
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
};

// Two serializable classes that hold each other: cut by the depth limit.
class Ping;
class Pong : public managed::Object
{
    MANAGED_CLASS(Pong, managed::Object)
public:
    int32_t m_Depth = 0;
    managed::Ref<Ping> m_Ping;
};
class Ping : public managed::Object
{
    MANAGED_CLASS(Ping, managed::Object)
public:
    float m_Depth = 0;
    managed::Ref<Pong> m_Pong;
};
class Cycle : public MonoBehaviourBase
{
    MANAGED_CLASS(Cycle, MonoBehaviourBase)
public:
    managed::Ref<Ping> m_Start;
};

// Two versions of one class: the newer one has a field added at the end and one removed.
class VersionOne : public MonoBehaviourBase
{
    MANAGED_CLASS(VersionOne, MonoBehaviourBase)
public:
    int32_t m_Kept = 0;
    managed::Ref<managed::String> m_Name;
    float m_Removed = 0;
};
class VersionTwo : public MonoBehaviourBase
{
    MANAGED_CLASS(VersionTwo, MonoBehaviourBase)
public:
    int32_t m_Kept = 0;
    managed::Ref<managed::String> m_Name;
    managed::Ref<managed::String> m_Added;
    managed::Ref<managed::Array<int32_t>> m_AddedArray;
};
class VersionThree : public MonoBehaviourBase
{
    MANAGED_CLASS(VersionThree, MonoBehaviourBase)
public:
    int32_t m_Kept = 0;
};

// A few fields whose stored bytes the tests check one by one.
class Small : public MonoBehaviourBase
{
    MANAGED_CLASS(Small, MonoBehaviourBase)
public:
    uint8_t m_Byte = 0;
    int32_t m_Int = 0;
    managed::Ref<managed::String> m_Text;
    managed::Ref<managed::List<int16_t>> m_Shorts;
    Matrix4x4 m_Matrix{};
    managed::Ref<managed::Array<int32_t>> m_Ints;
    managed::Ref<Texture2D> m_Texture;
};

// Structs nested in structs, alone and as array elements.
struct Segment
{
    MANAGED_VALUE_TYPE(Segment)
    Point from;
    uint8_t flag;
    Point to;
};

class Segments : public MonoBehaviourBase
{
    MANAGED_CLASS(Segments, MonoBehaviourBase)
public:
    int32_t m_Before = 0;
    Segment m_Segment{};
    managed::Ref<managed::Array<Segment>> m_Segments;
};

// A serializable class that stores nothing, in an array and a list that end the data.
class Marker : public managed::Object
{
    MANAGED_CLASS(Marker, managed::Object)
};

class Markers : public MonoBehaviourBase
{
    MANAGED_CLASS(Markers, MonoBehaviourBase)
public:
    bool m_Enabled = false;
    int32_t m_Count = 0;
    managed::Ref<managed::Array<managed::Ref<Marker>>> m_MarkerArray;
    managed::Ref<managed::List<managed::Ref<Marker>>> m_MarkerList;
};

// A class of 20 mixed fields, for the benchmark.
class Mixed20 : public MonoBehaviourBase
{
    MANAGED_CLASS(Mixed20, MonoBehaviourBase)
public:
    int32_t m_I0 = 0, m_I1 = 0, m_I2 = 0, m_I3 = 0;
    float m_F0 = 0, m_F1 = 0, m_F2 = 0, m_F3 = 0;
    bool m_B0 = false, m_B1 = false;
    Vector3 m_V0{}, m_V1{};
    Quaternion m_Q{};
    Color m_C{};
    managed::Ref<managed::String> m_S0, m_S1;
    managed::Ref<Texture2D> m_T;
    managed::Ref<managed::Array<float>> m_A;
    managed::Ref<managed::List<int32_t>> m_L;
    Point m_P{};
};

// Makes every class above known to the runtime and fills the scripting manager's tables with
// the stand-ins; safe to call more than once.
void SetUpScriptFieldClasses();
// Forgets the class-ID mappings that SetUpScriptFieldClasses added.
void TearDownScriptFieldClasses();
}  // namespace sftest
