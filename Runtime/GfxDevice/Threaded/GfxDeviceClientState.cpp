// The command-stream client's render state: the mirror the engine reads back,
// state objects interned on this side, and the setters that record.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

using namespace gfxstream;

namespace
{
constexpr int kMirroredLights = 8;

float Resolve(const Tintforge::ParserValue& value, const Tintforge::PropertySheet* properties)
{
    if (!value.property.IsValid())
        return value.value;
    int source = 0;
    return Tintforge::PropertySheet::FindFloat(properties, value.property, source);
}

void Resolve(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties, float out[4])
{
    if (color.vectorProperty.IsValid())
    {
        int source = 0;
        const Vector4f& vector = Tintforge::PropertySheet::FindVector(properties, color.vectorProperty, source);
        std::copy(vector.GetPtr(), vector.GetPtr() + 4, out);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = Resolve(color.components[i], properties);
}

int SourceOf(FastPropertyName id, const Tintforge::PropertySheet* properties)
{
    int source = 0;
    Tintforge::PropertySheet::FindFloat(properties, id, source);
    return source;
}

// A patch names the sheet's owner, never the value's address. A value from a sheet without
// a nameable owner is kept as recorded: nothing says that sheet outlives the list.
bool MakePatch(FastPropertyName id, int source, const Tintforge::PropertySheet* properties, DisplayListPatch& patch)
{
    if (source == Tintforge::kSourceNoName)
        return false;
    const SheetOwnerLookup& lookup = GetSheetOwnerLookup();
    int32_t ownerID = 0;
    if (properties != nullptr && properties->GetOwner() != nullptr && lookup.idOf != nullptr)
        ownerID = lookup.idOf(properties->GetOwner());
    if (source == Tintforge::kSourceSheet && ownerID == 0)
        return false;
    patch.property = id.index;
    patch.ownerID = ownerID;
    return true;
}

template <class Description>
std::string KeyOf(const Description& description)
{
    // Every byte counts, padding included: descriptions differing anywhere are different states.
    return std::string(reinterpret_cast<const char*>(&description), sizeof(Description));
}
}

template <class Record, class State, class Description>
State* GfxDeviceClient::CreateStateRecord(std::map<std::string, std::unique_ptr<Record>>& cache,
                                          const Description& description, int32_t command,
                                          State* (GfxDevice::*create)(const Description&))
{
    const std::string key = KeyOf(description);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    std::unique_ptr<Record> record(new Record());
    record->sourceState = description;
    Record* result = record.get();
    cache.emplace(key, std::move(record));
    if (!m_Serializing)
    {
        result->real = (m_RealDevice->*create)(description);
        return result;
    }
    WriteCommand(command);
    WritePointer(Stream(), result);
    Submit();
    return result;
}

void GfxDeviceClient::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBA(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    ForgetNormalizationBackface();
    m_ScissorEnabled = -1;
    if (!m_Serializing)
    {
        m_RealDevice->InvalidateState();
        return;
    }
    WriteCommand(kGfxCmdInvalidateState);
}

void GfxDeviceClient::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    BeforeDraw();
    if (!m_Serializing)
    {
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
        return;
    }
    GfxCmdClear clear = Zeroed<GfxCmdClear>();
    clear.clearFlags = uint32_t(clearFlags);
    memcpy(clear.color, color.GetPtr(), sizeof(clear.color));
    clear.depth = depth;
    clear.stencil = stencil;
    WriteCommand(kGfxCmdClear);
    Write(Stream(), clear);
    Submit();
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    // Devices in OpenGL clip space keep their projection; the others flip it.
    if (!m_OpenGLClipSpace)
        GfxDevice::SetInvertProjectionMatrix(invert);
    else
        m_InvertProjectionMatrix = invert;
    UpdateDeviceProjection();
    if (!m_Serializing)
    {
        m_RealDevice->SetInvertProjectionMatrix(invert);
        return;
    }
    WriteCommand(kGfxCmdSetInvertProjectionMatrix);
    Write(Stream(), int32_t(invert ? 1 : 0));
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    return CreateStateRecord<ClientBlendState, DeviceBlendState, GfxBlendState>(
        m_BlendStates, state, kGfxCmdCreateBlendState, &GfxDevice::CreateBlendState);
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    return CreateStateRecord<ClientDepthState, DeviceDepthState, GfxDepthState>(
        m_DepthStates, state, kGfxCmdCreateDepthState, &GfxDevice::CreateDepthState);
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    return CreateStateRecord<ClientStencilState, DeviceStencilState, GfxStencilState>(
        m_StencilStates, state, kGfxCmdCreateStencilState, &GfxDevice::CreateStencilState);
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    return CreateStateRecord<ClientRasterState, DeviceRasterState, GfxRasterState>(
        m_RasterStates, state, kGfxCmdCreateRasterState, &GfxDevice::CreateRasterState);
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    const ClientBlendState* record = static_cast<const ClientBlendState*>(state);
    if (!m_Serializing)
    {
        m_RealDevice->SetBlendState(record != nullptr ? record->real : nullptr, alphaRef);
        return;
    }
    WriteCommand(kGfxCmdSetBlendState);
    WritePointer(Stream(), record);
    Write(Stream(), alphaRef);
}

void GfxDeviceClient::AddFloatPatch(const Tintforge::ParserValue& value, const Tintforge::PropertySheet* properties,
                                    uint32_t bytesBeforeEnd)
{
    if (m_RecordingDepth == 0 || !value.property.IsValid())
        return;
    DisplayListPatch patch;
    const int source = SourceOf(value.property, properties);
    if (!MakePatch(value.property, source, properties, patch))
        return;
    patch.destination = m_RecordingStream.GetCurrentSize() - bytesBeforeEnd;
    m_RecordingPatches.floats.push_back(patch);
}

void GfxDeviceClient::AddColorPatches(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties,
                                      uint32_t bytesBeforeEnd)
{
    if (m_RecordingDepth == 0)
        return;
    if (!color.vectorProperty.IsValid())
    {
        for (int i = 0; i < 4; ++i)
            AddFloatPatch(color.components[i], properties, bytesBeforeEnd - uint32_t(4 * i));
        return;
    }
    int source = 0;
    Tintforge::PropertySheet::FindVector(properties, color.vectorProperty, source);
    DisplayListPatch patch;
    if (!MakePatch(color.vectorProperty, source, properties, patch))
        return;
    patch.destination = m_RecordingStream.GetCurrentSize() - bytesBeforeEnd;
    m_RecordingPatches.vectors.push_back(patch);
}

void GfxDeviceClient::AddProgramPatches(const ParamPropertyRefs& refs, const uint8_t* buffer, uint32_t offset)
{
    const Tintforge::PropertySheet* properties = m_ShaderValueSheet;
    auto addValues = [&](const std::vector<ParamValueRef>& values, std::vector<DisplayListPatch>& to) {
        for (const ParamValueRef& ref : values)
        {
            DisplayListPatch patch;
            if (!MakePatch(FastPropertyName(ref.nameID), ref.source, properties, patch))
                continue;
            patch.destination = offset + uint32_t(ref.bufferOffset);
            to.push_back(patch);
        }
    };
    addValues(refs.floats, m_RecordingPatches.floats);
    addValues(refs.vectors, m_RecordingPatches.vectors);
    addValues(refs.buffers, m_RecordingPatches.values8);
    // Only whole matrices are refreshed; other counted values keep their recorded floats.
    std::vector<ParamValueRef> matrices;
    for (const ParamValueRef& ref : refs.countedValues)
    {
        int32_t count = 0;
        memcpy(&count, buffer + ref.bufferOffset - 4, 4);
        if (count == 16)
            matrices.push_back(ref);
    }
    addValues(matrices, m_RecordingPatches.matrices);
    for (const ParamTextureRef& ref : refs.textures)
    {
        // The source of a texture is not kept: one held by a sheet without a nameable owner stays as recorded.
        DisplayListPatch owner;
        const bool ownSheetTexture =
            properties != nullptr && properties->GetTexEnv(FastPropertyName(ref.textureNameID)) != nullptr;
        if (!MakePatch(FastPropertyName(ref.textureNameID),
                       ownSheetTexture ? Tintforge::kSourceSheet : Tintforge::kSourceGlobal, properties, owner))
            continue;
        DisplayListTexturePatch patch;
        patch.property = ref.textureNameID;
        patch.matrixProperty = ref.matrixNameID;
        patch.dimension = ref.dimension;
        patch.ownerID = owner.ownerID;
        patch.destination = offset + uint32_t(ref.bufferOffset);
        patch.flags = 0;
        if (ref.flags & ParamTextureRef::kTextureFromGlobal)
            patch.flags |= DisplayListTexturePatch::kTexture;
        if (ref.flags & ParamTextureRef::kMatrixFromGlobal)
            patch.flags |= DisplayListTexturePatch::kMatrix;
        m_RecordingPatches.textures.push_back(patch);
    }
}

void GfxDeviceClient::AddCombinerTexturePatches(const ClientTextureCombiners& combiners,
                                                const Tintforge::PropertySheet* properties)
{
    using namespace Tintforge;
    const uint32_t first = m_CombinerBindingsEnd - uint32_t(sizeof(TexturePropertyRecord) * size_t(combiners.count));
    for (int i = 0; i < combiners.count; ++i)
    {
        const ParserTextureStage& stage = combiners.stages[size_t(i)];
        int source = 0;
        const TexEnv& texture = PropertySheet::FindTexEnv(properties, stage.textureProperty, kTexEnvDimensionAny, source);
        // A default texture is not found again by its property at a later call.
        if (source == kSourceDefault)
        {
            m_RecordingInvalid = true;
            continue;
        }
        DisplayListPatch owner;
        if (!MakePatch(stage.textureProperty, source, properties, owner))
            continue;
        DisplayListTexturePatch patch;
        patch.property = stage.textureProperty.index;
        patch.matrixProperty = stage.matrixProperty.index;
        patch.dimension = kTexEnvDimensionAny;
        patch.ownerID = owner.ownerID;
        patch.destination = first + uint32_t(sizeof(TexturePropertyRecord) * size_t(i));
        patch.flags = DisplayListTexturePatch::kTexture;
        const FastPropertyName matrix = stage.matrixProperty.IsValid() ? stage.matrixProperty : texture.GetMatrixProperty();
        if (matrix.IsValid())
            patch.flags |= DisplayListTexturePatch::kMatrix;
        m_RecordingPatches.textures.push_back(patch);
    }
}

void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                                          const Tintforge::PropertySheet* properties)
{
    SetBlendState(state, Resolve(alphaRef, properties));
    AddFloatPatch(alphaRef, properties, 4);
}

void GfxDeviceClient::RecordSetMaterial(const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                                        const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                                        const Tintforge::ParserValue& shininess,
                                        const Tintforge::PropertySheet* properties)
{
    float colors[4][4];
    Resolve(ambient, properties, colors[0]);
    Resolve(diffuse, properties, colors[1]);
    Resolve(specular, properties, colors[2]);
    Resolve(emission, properties, colors[3]);
    SetMaterial(colors[0], colors[1], colors[2], colors[3], Resolve(shininess, properties));
    const uint32_t size = sizeof(GfxCmdMaterial);
    AddColorPatches(ambient, properties, size - offsetof(GfxCmdMaterial, ambient));
    AddColorPatches(diffuse, properties, size - offsetof(GfxCmdMaterial, diffuse));
    AddColorPatches(specular, properties, size - offsetof(GfxCmdMaterial, specular));
    AddColorPatches(emission, properties, size - offsetof(GfxCmdMaterial, emissive));
    AddFloatPatch(shininess, properties, size - offsetof(GfxCmdMaterial, shininess));
}

void GfxDeviceClient::RecordSetColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties)
{
    float resolved[4];
    Resolve(color, properties, resolved);
    SetColor(resolved);
    AddColorPatches(color, properties, 16);
}

void GfxDeviceClient::RecordSetFog(int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
                                   const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
                                   const Tintforge::PropertySheet* properties)
{
    GfxFogParams fog;
    fog.mode = mode;
    float resolved[4];
    Resolve(color, properties, resolved);
    fog.color = ColorRGBA(resolved[0], resolved[1], resolved[2], resolved[3]);
    fog.start = Resolve(start, properties);
    fog.end = Resolve(end, properties);
    fog.density = Resolve(density, properties);
    const uint32_t sizeBefore = m_RecordingStream.GetCurrentSize();
    SetFog(fog);
    if (m_RecordingStream.GetCurrentSize() == sizeBefore)
        return; // nothing written: the fog did not change
    const uint32_t size = sizeof(GfxCmdFog);
    AddColorPatches(color, properties, size - offsetof(GfxCmdFog, color));
    AddFloatPatch(start, properties, size - offsetof(GfxCmdFog, start));
    AddFloatPatch(end, properties, size - offsetof(GfxCmdFog, end));
    AddFloatPatch(density, properties, size - offsetof(GfxCmdFog, density));
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    const ClientRasterState* record = static_cast<const ClientRasterState*>(state);
    if (!m_Serializing)
    {
        m_RealDevice->SetRasterState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(kGfxCmdSetRasterState);
    WritePointer(Stream(), record);
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    const ClientDepthState* record = static_cast<const ClientDepthState*>(state);
    if (!m_Serializing)
    {
        m_RealDevice->SetDepthState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(kGfxCmdSetDepthState);
    WritePointer(Stream(), record);
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    const ClientStencilState* record = static_cast<const ClientStencilState*>(state);
    if (!m_Serializing)
    {
        m_RealDevice->SetStencilState(record != nullptr ? record->real : nullptr, stencilRef);
        return;
    }
    WriteCommand(kGfxCmdSetStencilState);
    WritePointer(Stream(), record);
    Write(Stream(), int32_t(stencilRef));
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (!m_Serializing)
    {
        m_RealDevice->SetSRGBWrite(enable);
        return;
    }
    WriteCommand(kGfxCmdSetSRGBWrite);
    Write(Stream(), int32_t(enable ? 1 : 0));
}

void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetUserBackfaceMode(enable);
        return;
    }
    WriteCommand(kGfxCmdSetUserBackfaceMode);
    Write(Stream(), int32_t(enable ? 1 : 0));
}

void GfxDeviceClient::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    if (!m_Serializing)
    {
        m_RealDevice->SetWireframe(wire);
        return;
    }
    WriteCommand(kGfxCmdSetWireframe);
    Write(Stream(), int32_t(wire ? 1 : 0));
}

// Matrices --------------------------------------------------------------------------------------

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_WorldViewDirty = true;
    if (!m_Serializing)
    {
        m_RealDevice->SetWorldMatrix(matrix);
        return;
    }
    WriteCommand(kGfxCmdSetWorldMatrix);
    Write(Stream(), matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
    MultiplyMatrices4x4(m_ProjectionMatrix, matrix,
                        m_BuiltinParamValues.GetWritableMatrixParam(kBuiltinMatrixViewProjection));
    m_WorldMatrix.SetIdentity();
    m_WorldViewDirty = true;
    if (!m_Serializing)
    {
        m_RealDevice->SetViewMatrix(matrix);
        return;
    }
    WriteCommand(kGfxCmdSetViewMatrix);
    Write(Stream(), matrix);
}

void GfxDeviceClient::UpdateDeviceProjection()
{
    m_DeviceProjectionMatrix = m_ProjectionMatrix;
    MakeDeviceProjectionMatrix(m_DeviceProjectionMatrix, m_OpenGLClipSpace, m_InvertProjectionMatrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    UpdateDeviceProjection();
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixProjection,
                                        m_OpenGLClipSpace ? m_ProjectionMatrix : m_DeviceProjectionMatrix);
    if (!m_Serializing)
    {
        m_RealDevice->SetProjectionMatrix(matrix);
        return;
    }
    WriteCommand(kGfxCmdSetProjectionMatrix);
    Write(Stream(), matrix);
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix()
{
    if (m_WorldViewDirty)
    {
        MultiplyMatrices4x4(GetViewMatrix(), m_WorldMatrix, m_WorldViewMatrix);
        m_WorldViewDirty = false;
    }
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDeviceClient::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
}

void GfxDeviceClient::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetNormalizationBackface(normalizationMode, backface);
        return;
    }
    GfxCmdNormalizationBackface value = Zeroed<GfxCmdNormalizationBackface>();
    value.normalizationMode = normalizationMode;
    value.backface = backface ? 1 : 0;
    WriteCommand(kGfxCmdSetNormalizationBackface);
    Write(Stream(), value);
}

void GfxDeviceClient::SetLightingFlags(bool lighting, bool separateSpecular, int colorMaterial)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetLightingFlags(lighting, separateSpecular, colorMaterial);
        return;
    }
    GfxCmdFFLighting value = Zeroed<GfxCmdFFLighting>();
    value.on = lighting ? 1 : 0;
    value.separateSpecular = separateSpecular ? 1 : 0;
    value.colorMaterialMode = colorMaterial;
    WriteCommand(kGfxCmdSetFFLighting);
    Write(Stream(), value);
}

void GfxDeviceClient::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emission[4], float shininess)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetMaterial(ambient, diffuse, specular, emission, shininess);
        return;
    }
    GfxCmdMaterial value = Zeroed<GfxCmdMaterial>();
    memcpy(value.ambient, ambient, sizeof(value.ambient));
    memcpy(value.diffuse, diffuse, sizeof(value.diffuse));
    memcpy(value.specular, specular, sizeof(value.specular));
    memcpy(value.emissive, emission, sizeof(value.emissive));
    value.shininess = shininess;
    WriteCommand(kGfxCmdSetMaterial);
    Write(Stream(), value);
}

void GfxDeviceClient::SetColor(const float color[4])
{
    if (!m_Serializing)
    {
        m_RealDevice->SetColor(color);
        return;
    }
    WriteCommand(kGfxCmdSetColor);
    WriteBytesAligned(Stream(), color, 16);
}

// Viewport and scissor --------------------------------------------------------------------------

void GfxDeviceClient::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    if (!m_Serializing)
    {
        m_RealDevice->SetViewport(x, y, width, height);
        return;
    }
    WriteCommand(kGfxCmdSetViewport);
    WriteBytesAligned(Stream(), m_Viewport, 16);
}

void GfxDeviceClient::GetViewport(int out[4]) const
{
    std::copy(m_Viewport, m_Viewport + 4, out);
}

void GfxDeviceClient::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorEnabled = 1;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    if (!m_Serializing)
    {
        m_RealDevice->SetScissorRect(x, y, width, height);
        return;
    }
    WriteCommand(kGfxCmdSetScissorRect);
    WriteBytesAligned(Stream(), m_Scissor, 16);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorEnabled = 0;
    if (!m_Serializing)
    {
        m_RealDevice->DisableScissor();
        return;
    }
    WriteCommand(kGfxCmdDisableScissor);
}

void GfxDeviceClient::GetScissorRect(int out[4]) const
{
    std::copy(m_Scissor, m_Scissor + 4, out);
}

// Lights and fog ----------------------------------------------------------------------------------

void GfxDeviceClient::SetLightCount(int count)
{
    const DeviceCaps& caps = GetDeviceCaps();
    const int limit = std::min(caps.maxLights > 0 ? caps.maxLights : kMirroredLights, kMirroredLights);
    for (int light = std::clamp(count, 0, limit); light < kMirroredLights; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightColor0 + light, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightPosition0 + light, Vector4f(0, 0, 1, 0));
    }
    if (!m_Serializing)
    {
        m_RealDevice->SetLightCount(count);
        return;
    }
    WriteCommand(kGfxCmdDisableLights);
    Write(Stream(), int32_t(count));
}

void GfxDeviceClient::SetLight(int index, const VertexLight& light)
{
    if (index < 0 || index >= kMirroredLights)
        return;
    SetupLightParams(index, light);
    if (!m_Serializing)
    {
        m_RealDevice->SetLight(index, light);
        return;
    }
    WriteCommand(kGfxCmdSetLight);
    Write(Stream(), int32_t(index));
    Write(Stream(), light);
}

void GfxDeviceClient::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightModelAmbient,
                                        Vector4f(color[0], color[1], color[2], color[3]));
    if (!m_Serializing)
    {
        m_RealDevice->SetAmbient(color);
        return;
    }
    WriteCommand(kGfxCmdSetAmbient);
    WriteBytesAligned(Stream(), color, 16);
}

void GfxDeviceClient::SetFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    if (!m_Serializing)
    {
        m_RealDevice->SetFog(fog);
        return;
    }
    GfxCmdFog record = Zeroed<GfxCmdFog>();
    record.fogMode = fog.mode;
    memcpy(record.color, fog.color.GetPtr(), sizeof(record.color));
    record.start = fog.start;
    record.end = fog.end;
    record.density = fog.density;
    WriteCommand(kGfxCmdEnableFog);
    Write(Stream(), record);
    if (m_RecordingDepth > 0)
        m_RecordingFogOffset = int32_t(m_RecordingStream.GetCurrentSize() - sizeof(GfxCmdFog));
}

void GfxDeviceClient::DisableFog()
{
    if (m_FogParams.mode != 0)
    {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
    if (!m_Serializing)
    {
        m_RealDevice->DisableFog();
        return;
    }
    WriteCommand(kGfxCmdDisableFog);
    if (m_RecordingDepth > 0)
        m_RecordingFogOffset = ThreadedDisplayList::kFogDisabled;
}

// Texture generation and shaders ----------------------------------------------------------------

bool GfxDeviceClient::TexGenUsesPosition(int unit) const
{
    return unit >= 0 && unit < m_TextureUnitCount && unit < 32 && !m_ShaderActive[kShaderVertex] &&
           (m_TexGenPositionMask & (1u << unit)) != 0;
}

bool GfxDeviceClient::TexGenUsesNormal(int unit) const
{
    return unit >= 0 && unit < m_TextureUnitCount && unit < 32 && !m_ShaderActive[kShaderVertex] &&
           (m_TexGenNormalMask & (1u << unit)) != 0;
}

bool GfxDeviceClient::AnyTexGenUsesPosition() const
{
    return m_TexGenPositionMask != 0 && !m_ShaderActive[kShaderVertex];
}

bool GfxDeviceClient::AnyTexGenUsesNormal() const
{
    return m_TexGenNormalMask != 0 && !m_ShaderActive[kShaderVertex];
}

bool GfxDeviceClient::IsShaderActive(ShaderType type) const
{
    return int(type) >= 0 && int(type) < kShaderTypeCount && m_ShaderActive[type];
}

void GfxDeviceClient::SetupDrawState(bool)
{
    // The real device sets its draw state up inside each replayed draw.
}
