/*
 * Turns Metal shader text or a compiled library into the function of one shader stage, and feeds
 * that stage its parameters. A program made from tagged text keeps the text, so that a fog variant
 * can be patched and compiled when first asked for; functions are cached by fog mode, with the
 * unpatched one in slot 0. ApplyParameters reads a byte stream in the order the parameter set
 * lists its entries, writing values to the stage's block in the device's constant ring and handing
 * textures to the device. ApplyBuiltinValues fills the same block from the engine's built-in
 * vectors and matrices.
 */
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFogPatch.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/Math/FloatToHalfConverter.h"

namespace
{
const char kEntryName[] = "xlatMtlMain";

// The text after the tag and its separator.
constexpr size_t kTagLength = 9;

// A block the program's constants go to, and its size.
struct Block
{
    uint8_t* start = nullptr;
    int size = 0;
};

// Gives an empty block when the real device is missing or is not Metal; callers test for a null
// start before they write.
Block StageBlock(int stage)
{
    auto* device = static_cast<GfxDeviceMetal*>(GetRealGfxDevice());
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return Block();
    return Block{device->GetConstantRing().StageBlock(stage), device->GetStageBlockSize(stage)};
}

bool Fits(const Block& block, int offset, int bytes)
{
    // Subtracting instead of adding offset and bytes avoids integer overflow, and the earlier test
    // keeps the difference from going negative. In a block of 256 bytes, 16 bytes at offset 248
    // are refused because only 8 remain.
    return offset >= 0 && bytes >= 0 && offset <= block.size && bytes <= block.size - offset;
}
}  // namespace

// Converts floats to the parameter's type, packs them without gaps and returns the bytes written.
// It does no bounds check, so the caller must know that the values fit. The multi-byte cases go
// through memcpy, which asks no alignment of the destination.
int WriteConstantValues(uint8_t* destination, int type, const float* source, int count)
{
    switch (type)
    {
    case 1:
        for (int i = 0; i < count; ++i)
        {
            // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
            const int32_t value = int32_t(source[i]);
            std::memcpy(destination + 4 * i, &value, 4);
        }
        return 4 * count;
    case 2:
        for (int i = 0; i < count; ++i)
            destination[i] = source[i] != 0.0f ? 1 : 0;
        return count;
    case 3:
    {
        for (int i = 0; i < count; ++i)
        {
            const uint16_t half = FloatToHalfConverter::Convert(source[i]);
            std::memcpy(destination + 2 * i, &half, 2);
        }
        return 2 * count;
    }
    case 4:
        for (int i = 0; i < count; ++i)
        {
            const int16_t value = int16_t(source[i]);
            std::memcpy(destination + 2 * i, &value, 2);
        }
        return 2 * count;
    default: std::memcpy(destination, source, size_t(count) * 4); return 4 * count;
    }
}

namespace
{
// Must agree with what WriteConstantValues writes for each type, since the bounds check relies on
// it: 4 values take 4 bytes as type 2, 8 as type 3 or 4, and 16 otherwise.
int ValueBytes(int type, int count)
{
    switch (type)
    {
    case 2: return count;
    case 3:
    case 4: return 2 * count;
    default: return 4 * count;
    }
}

// Writes one parameter's values at its offset; false when they do not fit the block.
bool WriteParam(const Block& block, const ProgramValueParam& param, const float* values, int count)
{
    const int bytes = ValueBytes(param.type, count);
    if (!Fits(block, param.index, bytes))
        return false;
    WriteConstantValues(block.start + param.index, param.type, values, count);
    return true;
}
}  // namespace

// Any stage other than vertex is taken as fragment.
GpuProgramMetal::GpuProgramMetal(int stage) : m_Stage(stage == kStageVertex ? kStageVertex : kStageFragment)
{
    m_Kind = kGpuProgramKindMetal;
    m_Level = m_Stage;
}

GpuProgramMetal::~GpuProgramMetal() = default;

mtl::Library GpuProgramMetal::CompileLibrary(const std::string& text)
{
    mtl::Error error;
    mtl::Library library = GetMetalFrameState().device.NewLibrary(text, &error);
    // Metal can also fill in the error for mere warnings, so a message does not mean failure.
    // Callers judge by whether the library is empty.
    if (error)
    {
        ConsolePrintf("%s\n%s\n\n",
                      error.LocalizedDescription().empty() ? "<unknown>" : error.LocalizedDescription().c_str(),
                      error.LocalizedFailureReason().c_str());
        PrintConsoleLines(text.c_str(), -1);
    }
    return library;
}

bool GpuProgramMetal::LoadFunction(const mtl::Library& library, const char* entryName, int index) const
{
    // The function table is filled from const methods too, because fog variants are added lazily.
    // On failure the slot is left empty.
    m_Functions[index] = library.NewFunction(entryName);
    if (!m_Functions[index])
        ConsolePrintf("Metal: Failed to get shader entry point '%s'\n", entryName);
    return static_cast<bool>(m_Functions[index]);
}

GpuProgramMetal* GpuProgramMetal::CreateFromSource(const std::string& text)
{
    // The tag is 8 characters and a separator, hence the 9 in kTagLength. Text with any other
    // beginning is treated as a fragment program.
    const bool vertex = text.compare(0, 8, "metal_vs") == 0;
    auto* program = new GpuProgramMetal(vertex ? kStageVertex : kStageFragment);
    // Kept with its tag, which CreateFogVariant strips again after patching.
    program->m_Source = text;
    mtl::Library library = text.size() > kTagLength ? CompileLibrary(text.substr(kTagLength)) : mtl::Library();
    if (!library || !program->LoadFunction(library, kEntryName, 0))
    {
        if (!library && text.size() <= kTagLength)
            ConsolePrintf("Metal: program text holds nothing after its tag\n");
        // A program is returned even when compiling fails, marked as not supported, whereas the
        // two creators below return null.
        program->MarkNotSupported();
    }
    return program;
}

GpuProgramMetal* GpuProgramMetal::CreateWithEntry(int stage, const std::string& source, const char* entryName)
{
    mtl::Library library = CompileLibrary(source);
    if (!library)
        return nullptr;
    return CreateFromLibrary(stage, library, entryName);
}

GpuProgramMetal* GpuProgramMetal::CreateFromLibrary(int stage, const mtl::Library& library, const char* entryName)
{
    // No source text is stored on this path, so the program has none to patch for fog.
    auto* program = new GpuProgramMetal(stage);
    if (!program->LoadFunction(library, entryName, 0))
    {
        delete program;
        return nullptr;
    }
    return program;
}

mtl::Function GpuProgramMetal::GetFunctionForFog(int fogMode) const
{
    if (fogMode < 1 || fogMode >= kFogModeCount)
        return m_Functions[0];
    if (m_Functions[fogMode])
        return m_Functions[fogMode];
    // A variant that failed once is not compiled again: after mode 2 fails, bit 2 is set and later
    // requests for it get the unpatched function at once.
    if ((m_FailedVariants & (1u << fogMode)) != 0)
        return m_Functions[0];
    return CreateFogVariant(fogMode);
}

mtl::Function GpuProgramMetal::CreateFogVariant(int fogMode) const
{
    std::string text = m_Source;
    // The vertex patch depends on the fog mode, while the fragment patch is given only the text.
    // Both work on a copy, so m_Source stays ready for the other modes.
    const bool patched = m_Stage == kStageVertex ? PatchVertexProgramForFog(text, fogMode) : PatchFragmentProgramForFog(text);
    if (patched && text.size() > kTagLength)
    {
        const mtl::Library library = CompileLibrary(text.substr(kTagLength));
        if (library && LoadFunction(library, kEntryName, fogMode))
            return m_Functions[fogMode];
    }
    m_FailedVariants |= 1u << fogMode;
    return m_Functions[0];
}

void GpuProgramMetal::ApplyGpuProgram(const ProgramParamSet& params, const uint8_t* valueBuffer)
{
    ApplyParameters(params, valueBuffer, params.GetValueBufferSize());
}

bool GpuProgramMetal::ApplyParameters(const ProgramParamSet& params, const uint8_t* stream, int streamSize)
{
    const Block block = StageBlock(m_Stage);
    if (block.start == nullptr || stream == nullptr)
        return false;
    int position = 0;
    // Stops the whole walk, because one misread entry would shift all that follow. Values written
    // before that point stay in the block.
    auto refuse = [&](const char* what) {
        ErrorString(FormatString("Metal: a bad parameter stream (%s at byte %d of %d); the rest is not written",
                                 what, position, streamSize));
        return false;
    };
    // The stream holds the set's own list first; those values have no place in a constant buffer.
    auto walk = [&](const std::vector<ProgramValueParam>& list, bool write) {
        for (const ProgramValueParam& param : list)
        {
            if (param.IsVector())
            {
                if (streamSize - position < kProgramVectorBytes)
                    return refuse("a vector past the end");
                float values[4];
                std::memcpy(values, stream + position, sizeof(values));
                // The position moves on even when nothing is written, and by the full vector size
                // however few columns are used, since the stream stores four floats per vector.
                position += kProgramVectorBytes;
                if (write && !WriteParam(block, param, values, param.columns > 4 ? 4 : param.columns))
                    return refuse("a vector outside the constant buffer");
                continue;
            }
            int32_t count = 0;
            if (streamSize - position < 4)
                return refuse("a matrix count past the end");
            std::memcpy(&count, stream + position, 4);
            // Each matrix is a 4-byte count, which must be 16, followed by 64 bytes of floats, 68
            // bytes in all.
            if (count != 16 || streamSize - position - 4 < 64)
                return refuse("a matrix that is not 16 floats");
            float values[16];
            std::memcpy(values, stream + position + 4, sizeof(values));
            position += 4 + 64;
            if (write && !WriteParam(block, param, values, 16))
                return refuse("a matrix outside the constant buffer");
        }
        return true;
    };
    if (!walk(params.GetValueParams(), false))
        return false;
    const std::vector<ProgramConstantBuffer>& buffers = params.GetConstantBuffers();
    // Only the first buffer is written. The others are still walked, because the texture slots
    // come after their values in the stream.
    for (size_t i = 0; i < buffers.size(); ++i)
        if (!walk(buffers[i].valueParams, i == 0))
            return false;
    // The cast needs no further test, as StageBlock gave a non-null start only after checking that
    // this device is Metal.
    auto* device = static_cast<GfxDeviceMetal*>(GetRealGfxDevice());
    for (const ProgramTextureParam& param : params.GetTextureParams())
    {
        if (streamSize - position < kProgramTextureSlotBytes)
            return refuse("a texture slot past the end");
        TexturePropertyRecord record;
        // Fields are copied one by one from fixed offsets, so the stream does not depend on the
        // record's layout in memory. The matrix ends at byte 84, so a slot must be at least that
        // long.
        std::memcpy(&record.textureID, stream + position, sizeof(record.textureID));
        std::memcpy(&record.mipBias, stream + position + 12, 4);
        std::memcpy(&record.flags, stream + position + 16, 2);
        std::memcpy(record.matrix.GetPtr(), stream + position + 20, 64);
        position += kProgramTextureSlotBytes;
        const TextureDimension dimension = TextureDimension(record.GetDimension());
        // A negative sampler index means that the sampler shares the texture's unit.
        device->SetTexture(ShaderType(m_Stage), param.unit, param.samplerIndex < 0 ? param.unit : param.samplerIndex,
                           record.textureID, dimension, m_Stage == kStageFragment ? record.mipBias : 0.0f);
        if (m_Stage == kStageFragment && param.unit <= 7)
            device->SetTextureTransform(param.unit, dimension, TexGenMode(record.GetTexGenMode()),
                                        record.IsIdentityMatrix(), record.matrix);
    }
    return true;
}

void GpuProgramMetal::ApplyBuiltinValues(const ProgramParamSet& params, const BuiltinShaderParamValues& builtins)
{
    const Block block = StageBlock(m_Stage);
    const std::vector<ProgramConstantBuffer>& buffers = params.GetConstantBuffers();
    if (block.start == nullptr || buffers.empty())
        return;
    for (const ProgramValueParam& param : buffers[0].valueParams)
    {
        // The low 30 bits of the name are the index and the top two are dropped: 0x40000005 gives
        // 5. The result cannot be negative, so an upper bound is enough below.
        const int index = int(uint32_t(param.nameID) & 0x3FFFFFFFu);
        if (param.IsVector())
        {
            // An index past the table is passed over. A value that does not fit the block is
            // skipped as well and the loop goes on, unlike in ApplyParameters, where it ends the
            // walk.
            if (index < kBuiltinVectorParamCount)
                WriteParam(block, param, builtins.GetVectorParam(index).GetPtr(), param.columns > 4 ? 4 : param.columns);
        }
        else if (index < kBuiltinMatrixParamCount)
            WriteParam(block, param, builtins.GetMatrixParam(index).GetPtr(), 16);
    }
}
