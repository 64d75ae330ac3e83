// Runs arbitrary sequences of script-level mesh, texture and material calls, with arbitrary
// arguments, against engine objects (nothing is drawn): vertices with NaN and huge values,
// indices past the vertices, colour arrays shorter than their block, blocks past the texture,
// combine records naming foreign or missing objects, sizes, counts, property IDs and pass indices
// of any value, and objects destroyed between calls. Script-level exceptions are allowed; a crash,
// a hang, a sanitizer report or a mesh whose counts disagree with its arrays is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace renderobjectsfuzz {
using managed::Ref;
using ScriptMaterial = ZelvoEngine::Material;
using ScriptMesh = ZelvoEngine::Mesh;
using ScriptShader = ZelvoEngine::Shader;
using ScriptTexture2D = ZelvoEngine::Texture2D;

// Ends the process, so the ManagedException handler in Run cannot swallow a failed check made
// inside a step.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads past the end give zeros, so a step that starts near the end of the input still gets all
// its arguments. Byte and Value stop at m_Size, and the other methods read through them.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T>
    T Value() {
        // Bytes the input no longer has stay zero. T must be trivially copyable, and its floats
        // can be NaN or infinite.
        T value{};
        size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }
    // Small and edge values more often than arbitrary ones.
    int32_t Int() {
        // The first byte picks the range: -8 to 247, the top 256 values, the bottom 256, or any
        // four bytes. Bytes 0 and 10 give 2; with the input used up, both reads are 0 and the
        // result is -8.
        switch (Byte() % 4) {
        case 0: return int32_t(Byte()) - 8;
        case 1: return INT32_MAX - Byte();
        case 2: return INT32_MIN + Byte();
        default: return Value<int32_t>();
        }
    }
    template <class T>
    Ref<managed::Array<T>> Array() {
        // At most 255 elements. The length is read before the elements and is not cut to the
        // input, so the tail of a long array may be zeros.
        auto array = managed::Array<T>::New(Byte());
        for (T& element : *array) element = Value<T>();
        return array;
    }
    std::string Text() {
        // Up to 15 characters, taken one by one; zero bytes stay in the text and count towards its
        // length.
        size_t length = Byte() % 16;
        std::string text;
        for (size_t i = 0; i < length; ++i) text += char(Byte());
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Declares one property of each kind that MaterialCall sets: a colour, a float and a texture. Name
// offers the same three names, so keep them in step. With three passes, the small values of
// Reader::Int give SetPass indices both inside and outside the range.
const char* const kShader = R"(Shader "Fuzz/Shader" {
    Properties { _Color ("Color", Color) = (1,1,1,1) _Gloss ("Gloss", Float) = 0.5 _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } }
        Pass { Tags { "RequireOptions" = "SoftVegetation" } Color (0,0,0,1) }
        Pass { Tags { "RequireOptions" = "Other" } Color (0,0,0,1) }
    }
})";

// Of each eight byte values, one gives a null string, one free text and six a listed name. 13
// gives `_Gloss` (13 % 8 is 5, 13 % 4 is 1). `_Missing` is not a property of the shader.
Ref<managed::String> Name(Reader& reader) {
    static const char* const kNames[] = {"_Color", "_Gloss", "_MainTex", "_Missing"};
    const uint8_t pick = reader.Byte();
    if (pick % 8 == 7) return {};
    if (pick % 8 == 6) return managed::String::FromUtf8(reader.Text());
    return managed::String::FromUtf8(kNames[pick % 4]);
}

// Either the ID of a name or a bare number that need not belong to any name.
int32_t PropertyID(Reader& reader) {
    return (reader.Byte() & 1) != 0 ? ScriptShader::PropertyToID(Name(reader)) : reader.Int();
}

// What the steps of one input work on. A step may replace the texture or the material, so `made`
// keeps the IDs of replaced objects too and Run can destroy them at the end. IDs are kept instead
// of pointers because Destroy may remove an object earlier.
struct Objects {
    Ref<ScriptMesh> mesh;
    Ref<ScriptMesh> other;
    Ref<ScriptTexture2D> texture;
    Ref<ScriptMaterial> material;
    std::vector<int> made;

    // Picks 0 to 3 name the current objects, whatever their class, 4 gives ID 0 and 5 an arbitrary
    // number. CombineMeshes can thus be handed a texture, a material or the very mesh it writes
    // to.
    int AnyID(Reader& reader) const {
        const ZelvoEngine::Object* choices[] = {mesh.Get(), other.Get(), texture.Get(), material.Get()};
        const uint8_t pick = reader.Byte() % 6;
        if (pick < 4) return choices[pick] != nullptr ? choices[pick]->GetInstanceID() : 0;
        return pick == 4 ? 0 : reader.Value<int32_t>();
    }
};

void MeshCall(Objects& objects, Reader& reader) {
    // The engine object behind either mesh may already be destroyed; the Ref still holds the
    // wrapper, so these calls reach a mesh that is gone.
    ScriptMesh& mesh = (reader.Byte() & 1) != 0 ? *objects.mesh : *objects.other;
    switch (reader.Byte() % 14) {
    case 0: mesh.set_vertices(reader.Array<ZelvoEngine::Vector3>()); break;
    case 1: mesh.set_triangles(reader.Array<int32_t>()); break;
    case 2: mesh.SetTriangles(reader.Array<int32_t>(), reader.Int()); break;
    case 3: mesh.set_subMeshCount(reader.Int()); break;
    case 4: mesh.set_uv(reader.Array<ZelvoEngine::Vector2>()); break;
    case 5: mesh.set_normals(reader.Array<ZelvoEngine::Vector3>()); break;
    case 6: mesh.set_colors(reader.Array<ZelvoEngine::Color>()); break;
    case 7: mesh.set_boneWeights(reader.Array<ZelvoEngine::BoneWeight>()); break;
    case 8: mesh.set_bindposes(reader.Array<ZelvoEngine::Matrix4x4>()); break;
    case 9: {
        // Zero to four records. The submesh index and the matrix are as arbitrary as the ID, so a
        // record can be wrong in several ways at once.
        auto records = managed::Array<ZelvoEngine::CombineInstance>::New(reader.Byte() % 5);
        for (ZelvoEngine::CombineInstance& record : *records) {
            record.m_MeshInstanceID = objects.AnyID(reader);
            record.m_SubMeshIndex = reader.Int();
            record.m_Transform = reader.Value<ZelvoEngine::Matrix4x4>();
        }
        mesh.CombineMeshes(records, (reader.Byte() & 1) != 0, (reader.Byte() & 1) != 0);
        break;
    }
    case 10: mesh.UploadMeshData((reader.Byte() & 1) != 0); break;
    case 11: mesh.Clear((reader.Byte() & 1) != 0); break;
    // Earlier steps may have left vertices with NaN or huge values and no triangles, and the
    // recalculations have to cope with them.
    case 12:
        mesh.RecalculateBounds();
        mesh.RecalculateNormals();
        (void)mesh.get_bounds();
        break;
    default: {
        // Whatever was accepted reads back consistently.
        Ref<managed::Array<ZelvoEngine::Vector3>> vertices = mesh.get_vertices();
        // The vertex count is the measure for both checks: the vertex array may be null or empty
        // but otherwise must have this length, and each triangle index must be below it. With 3
        // vertices, index 3 aborts.
        const int32_t count = mesh.get_vertexCount();
        Check(vertices.IsNull() || vertices->GetLength() == 0 || vertices->GetLength() == count);
        Ref<managed::Array<int32_t>> triangles = mesh.get_triangles();
        if (!triangles.IsNull())
            for (int32_t index : *triangles) Check(index >= 0 && index < count);
        (void)mesh.get_uv();
        break;
    }
    }
}

void TextureCall(Objects& objects, Reader& reader) {
    // Case 0 replaces objects.texture, which may drop the last Ref to this object, so this
    // reference must not be used after that.
    ScriptTexture2D& texture = *objects.texture;
    switch (reader.Byte() % 9) {
    case 0: {
        Ref<ScriptTexture2D> made = managed::New<ScriptTexture2D>();
        // Skips sizes that would be accepted but slow: 64 x 64 is 4096 and goes on, 65 x 64 is
        // dropped. Zero, negative and above 10000 are passed to the call. The product is taken in
        // 64 bits because two values near INT32_MAX would overflow 32.
        const int32_t width = reader.Int(), height = reader.Int();
        // Kept small enough to run fast; the size checks see edge values anyway.
        if (int64_t(width) * int64_t(height) > 4096 && width > 0 && height > 0 && width <= 10000 && height <= 10000)
            break;
        ScriptTexture2D::Internal_Create(made.Get(), width, height, ZelvoEngine::TextureFormat(reader.Int()),
                                         (reader.Byte() & 1) != 0, (reader.Byte() & 1) != 0, nullptr);
        // Reached when the creation did not throw; after an exception the previous texture stays
        // in use.
        objects.made.push_back(made->GetInstanceID());
        objects.texture = made;
        break;
    }
    case 1:
        // Position, block size, colours and the last number are read independently, so the block
        // may lie outside the texture and the array may not match it.
        texture.SetPixels(reader.Int(), reader.Int(), reader.Int(), reader.Int(), reader.Array<ZelvoEngine::Color>(),
                          reader.Int());
        break;
    case 2: texture.SetPixels(reader.Array<ZelvoEngine::Color>(), reader.Int()); break;
    case 3: (void)texture.GetPixelBilinear(reader.Value<float>(), reader.Value<float>()); break;
    // The second flag is set for one byte value in eight, so that most calls leave it off. A
    // used-up input reads 0 and sets it.
    case 4: texture.Apply((reader.Byte() & 1) != 0, (reader.Byte() & 7) == 0); break;
    case 5: texture.LoadImage(reader.Array<uint8_t>()); break;
    case 6:
        // The casts let numbers through that the enums do not name.
        texture.set_filterMode(ZelvoEngine::FilterMode(reader.Int()));
        texture.set_wrapMode(ZelvoEngine::TextureWrapMode(reader.Int()));
        texture.set_anisoLevel(reader.Int());
        break;
    case 7: (void)texture.GetNativeTextureID(); break;
    default: Check(texture.get_width() >= 0 && texture.get_height() >= 0); break;
    }
}

void MaterialCall(Objects& objects, Reader& reader) {
    ScriptMaterial& material = *objects.material;
    switch (reader.Byte() % 12) {
    case 0: material.SetColor(PropertyID(reader), reader.Value<ZelvoEngine::Color>()); break;
    case 1: (void)material.GetColor(PropertyID(reader)); break;
    case 2: material.SetFloat(Name(reader), reader.Value<float>()); break;
    // The texture is null for half of the byte values, and otherwise the current one, which may be
    // destroyed already.
    case 3: material.SetTexture(PropertyID(reader), (reader.Byte() & 1) != 0 ? objects.texture : Ref<ScriptTexture2D>()); break;
    case 4: (void)material.GetTexture(PropertyID(reader)); break;
    case 5: material.SetTextureOffset(Name(reader), reader.Value<ZelvoEngine::Vector2>()); break;
    case 6: material.SetTextureScale(Name(reader), reader.Value<ZelvoEngine::Vector2>()); break;
    case 7:
        (void)material.GetTextureOffset(Name(reader));
        (void)material.GetTextureScale(Name(reader));
        (void)material.HasProperty(PropertyID(reader));
        break;
    case 8: (void)material.SetPass(reader.Int()); break;
    case 9: material.set_renderQueue(reader.Int()); break;
    case 10:
        // Alternates between the shader added in Start and a null shader, so later calls can meet
        // a material that was given none.
        material.set_shader((reader.Byte() & 1) != 0 ? ScriptShader::Find(managed::String::FromUtf8("Fuzz/Shader"))
                                                     : Ref<ScriptShader>());
        break;
    default: {
        // The copy becomes the current material and the old one is left to the cleanup in Run. The
        // `material` reference still means the old one, so it must not be used past this point.
        Ref<ScriptMaterial> copy = ScriptMaterial::CreateCopy(objects.material);
        objects.made.push_back(copy->GetInstanceID());
        objects.material = copy;
        break;
    }
    }
}

// The Refs in `objects` are left as they are, so later steps go on calling the wrapper of a
// destroyed object. An arbitrary ID may name something this input did not make; persistent objects
// are spared.
void Destroy(Objects& objects, Reader& reader) {
    const int id = objects.AnyID(reader);
    if (::Object* object = ::Object::IDToPointer(id); object != nullptr && id != 0 && !object->IsPersistent())
        DestroyObjectHighLevel(object, false);
}

void Start() {
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterMeshClasses();
    RegisterQualitySettingsClass();
    StartScriptingEngineOnce();
    RegisterScriptApiRenderingClasses();
    CreateScriptManager({"ZelvoEngine.dll"});
    RegisterScriptingCalls();
    RegisterMeshInternalCalls();

    // Static because SetGfxDevice takes its address and it must outlive all inputs. The device and
    // its caps are set before the shader runtime starts and before the shaders below are made.
    static CombinerRecordingDevice device;
    GetDeviceCaps().hasFixedFunction = true;
    device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    InitializeShaderRuntime();
    auto* errorShader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    errorShader->SetScript(R"(Shader "Hidden/Error" { SubShader { Pass { Color (1,0,1,1) } } })");
    AdoptErrorShader(errorShader);
    auto* mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
    // The managers go into the context before the first input runs. Adding the shader to the
    // mapper under its own name is what lets Find("Fuzz/Shader") in Run and MaterialCall get it.
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    SetManagerInContext(ManagerContext::kQualitySettings, CreateManagerFromCode(kQualitySettingsClassID));
    auto* shader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(kShader);
    mapper->AddShader(shader, shader->GetName());
}

void Run(Reader& reader) {
    Objects objects;
    objects.mesh = managed::New<ScriptMesh>();
    objects.other = managed::New<ScriptMesh>();
    // 64 pixels, so a colour array of at most 255 elements can cover the whole texture, fall short
    // of it or run over.
    objects.texture = ScriptTexture2D::Create(8, 8);
    objects.material = ScriptMaterial::Create(ScriptShader::Find(managed::String::FromUtf8("Fuzz/Shader")));
    for (const ZelvoEngine::Object* made : {static_cast<ZelvoEngine::Object*>(objects.mesh.Get()),
                                            static_cast<ZelvoEngine::Object*>(objects.other.Get()),
                                            static_cast<ZelvoEngine::Object*>(objects.texture.Get()),
                                            static_cast<ZelvoEngine::Object*>(objects.material.Get())})
        objects.made.push_back(made->GetInstanceID());

    // The step limit bounds the time one input can take, as an array argument may cost far more
    // than the bytes it was read from.
    for (int step = 0; step < 64 && !reader.Empty(); ++step) {
        try {
            // One value in sixteen destroys; mesh, texture and material calls get five each. 38
            // gives 6, a texture call. An exception ends its own step, and the next one reads on
            // from where it stopped.
            switch (reader.Byte() % 16) {
            case 0: Destroy(objects, reader); break;
            case 1: case 2: case 3: case 4: case 5: MeshCall(objects, reader); break;
            case 6: case 7: case 8: case 9: case 10: TextureCall(objects, reader); break;
            default: MaterialCall(objects, reader); break;
            }
        } catch (const managed::ManagedException&) {
        }
    }
    // Objects destroyed by a step are no longer found by ID and are skipped. The rest must go
    // here, or they would pile up from input to input in the same process.
    for (int id : objects.made)
        if (::Object* object = ::Object::IDToPointer(id)) DestroyObjectHighLevel(object, false);
}
}  // namespace renderobjectsfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_Started = (renderobjectsfuzz::Start(), true);
    (void)s_Started;
    // No byte is taken for a choice here, so an empty input is valid too: it makes the four
    // objects and destroys them without a step.
    renderobjectsfuzz::Reader reader(data, size);
    renderobjectsfuzz::Run(reader);
    return 0;
}
