// The Metal device's drawing without programs: the fixed-function state of a
// draw summed up as a key, the programs written for each key compiled once
// (one cache for vertex programs, one for fragment shaders), and their
// constants laid out and filled from the built-in values.

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionSource.h"
#include "Runtime/GfxDevice/VertexLight.h"

namespace
{
// Programs are looked up by these names, both in the combined library and in the single-stage
// builds, so the generated text has to define its functions under them.
const char kVertexEntry[] = "ffpMtlVProgMain";
const char kFragmentEntry[] = "ffpMtlFShaderMain";

enum
{
    // The colour of a unit is stored at 102 + unit. The next value in use is 110, which leaves
    // room for eight units, 102 to 109.
    kBuiltinTextureEnvColor0 = 102,
    kBuiltinMaterialEmission = 110,
    kBuiltinMaterialAmbient = 111,
    kBuiltinMaterialDiffuse = 112,
    kBuiltinMaterialSpecular = 113,
    kBuiltinMaterialShininess = 114,
};

Vector4f VectorOf(const float values[4]) { return Vector4f(values[0], values[1], values[2], values[3]); }

// The built-in matrices of the layout that lie outside every stretch the program reads.
uint32_t UnreadMatrixSlots(const ProgramParamSet& params, const std::vector<MetalBlockRange>& reads)
{
    const BuiltinProgramParams& builtins = params.GetBuiltinParams();
    uint32_t unread = 0;
    for (int slot = 0; slot < kBuiltinStateMatrixParamCount; ++slot)
    {
        const int location = builtins.entries[slot].location;
        if (location < 0)
            continue;
        const bool read = std::any_of(reads.begin(), reads.end(), [&](const MetalBlockRange& range) {
            // Two half-open stretches overlap when each starts before the other ends. A matrix at
            // 64 covers 64 to 127: a range at 100 with 16 bytes touches it, while one that starts
            // at 128 does not.
            return location < range.offset + range.size && range.offset < location + 64;
        });
        // Bit positions are slot numbers, as WriteBuiltinMatrices expects when it skips matrices.
        if (!read)
            unread |= 1u << slot;
    }
    return unread;
}
}  // namespace

// Sums up the state that the generated programs depend on. Draws with equal keys share programs,
// so state that changes the generated text must show up here, and state that does not should be
// reduced to one value to avoid needless compiles.
void GfxDeviceMetal::BuildFixedFunctionKey(MetalFixedFunctionKey& key, const VertexChannelBinding& binding) const
{
    key = MetalFixedFunctionKey();
    uint32_t flags = m_LightingEnabled ? kMetalFFLighting : 0;
    if (m_LightingEnabled)
    {
        key.lightCount = uint8_t(std::clamp(m_LightCount, 0, int(kMaxLights)));
        bool allDirectional = true;
        for (int light = 0; light < key.lightCount; ++light)
        {
            // Each light takes four bits. Type 1 for light 0 and type 2 for light 2 give 1 | 2 <<
            // 8, which is 0x201.
            key.lightTypes |= uint32_t(m_LightTypes[light] & 15) << (4 * light);
            allDirectional = allDirectional && m_LightTypes[light] == kVertexLightDirectional;
        }
        // This is also set when lighting is on with no lights at all, since the loop then finds no
        // exception.
        if (allDirectional)
            flags |= kMetalFFAllLightsDirectional;
        if (m_SpecularEnabled)
            flags |= kMetalFFSpecular;
        switch (m_ColorMaterialMode)
        {
        case 0: break;
        case 1: flags |= kMetalFFColorMaterialEmission; break;
        case 2: flags |= kMetalFFColorMaterialAmbientDiffuse; break;
        default: ErrorString("Unsupported color material mode"); break;
        }
    }
    key.unitCount = uint8_t(std::clamp(m_TextureUnitCount, 0, int(kMaxTextureUnits)));
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const TextureUnit& record = m_TextureUnits[unit];
        if (record.dimension == kTexDimCube)
            key.cubeMask |= uint8_t(1u << unit);
        key.colorCombiners[unit] = record.colorCombiner;
        key.alphaCombiners[unit] = record.alphaCombiner;
        // 255 and 0 both mean no generated coordinates here, and folding them together keeps the
        // two from making separate programs.
        const uint32_t texGen = record.texGen == 255 ? 0u : record.texGen;
        key.texGenModes[unit] = texGen;
        // Every unit has two bits: the even one for a texture matrix, the odd one for projection.
        // Unit 1 with both adds 4 + 8 = 12. Texture generation needs the matrix even when the
        // unit's own is the identity.
        if (!record.identity || texGen != 0)
            key.texMatrixFlags |= 1u << (2 * unit);
        if (record.projected)
            key.texMatrixFlags |= 1u << (2 * unit + 1);
    }
    key.fogMode = int8_t(m_FogParams.mode < 0 ? 0 : m_FogParams.mode);
    const int alphaTest = m_CurrentBlendState != nullptr ? m_CurrentBlendState->sourceState.alphaTest : 0;
    // A test that always passes discards nothing, so it shares the key of a draw without an alpha
    // test.
    key.alphaTest = int8_t(alphaTest == kFuncAlways ? 0 : alphaTest);
    if (!m_VertexColorPresent)
        flags |= kMetalFFNoVertexColor;
    for (int input = 1; input <= 12; ++input)
        if (binding.GetChannelOfInput(input) == 1)
            flags |= kMetalFFHasNormals;
    key.flags = uint16_t(flags);
}

// Finds or builds the program pair for the current state, then lays out the constant blocks and
// fills them. It returns false if either program could not be made; m_Programs then holds null for
// it, which PrepareDraw checks.
bool GfxDeviceMetal::SelectFixedFunctionPrograms(const VertexChannelBinding& binding)
{
    MetalFixedFunctionKey key;
    BuildFixedFunctionKey(key, binding);
    // The two caches are searched separately, so one may already have its half while the other
    // does not; only the missing half is then built.
    auto vertex = m_FixedFunctionVertexPrograms.find(key);
    auto fragment = m_FixedFunctionFragmentPrograms.find(key);
    const bool haveVertex = vertex != m_FixedFunctionVertexPrograms.end();
    const bool haveFragment = fragment != m_FixedFunctionFragmentPrograms.end();
    // The stretches of constants a program reads follow from the key, so they are worked out once
    // and kept beside the program.
    auto madeVertex = [&key](GpuProgramMetal* program) {
        return FixedFunctionProgram{program, MetalFixedFunctionVertexReads(key)};
    };
    auto madeFragment = [&key](GpuProgramMetal* program) {
        return FixedFunctionProgram{program, MetalFixedFunctionFragmentReads(key)};
    };
    if (!haveVertex && !haveFragment)
    {
        // Both from one library: the combined text is compiled once.
        const mtl::Library library = GpuProgramMetal::CompileLibrary(GenerateMetalFixedFunctionSource(key));
        GpuProgramMetal* made[2] = {};
        if (library)
        {
            made[0] = GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kStageVertex, library, kVertexEntry);
            made[1] = GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kStageFragment, library, kFragmentEntry);
        }
        // Entries are added even when the compile failed and the pointers are null. The same key
        // is then found next time and not compiled again.
        vertex = m_FixedFunctionVertexPrograms.emplace(key, madeVertex(made[0])).first;
        fragment = m_FixedFunctionFragmentPrograms.emplace(key, madeFragment(made[1])).first;
    }
    else if (!haveVertex)
        vertex = m_FixedFunctionVertexPrograms
                     .emplace(key, madeVertex(GpuProgramMetal::CreateWithEntry(
                                       GpuProgramMetal::kStageVertex, GenerateMetalFixedFunctionVertexSource(key),
                                       kVertexEntry)))
                     .first;
    else if (!haveFragment)
        fragment = m_FixedFunctionFragmentPrograms
                       .emplace(key, madeFragment(GpuProgramMetal::CreateWithEntry(
                                         GpuProgramMetal::kStageFragment, GenerateMetalFixedFunctionFragmentSource(key),
                                         kFragmentEntry)))
                       .first;
    GpuProgramMetal* vertexProgram = vertex->second.program;
    GpuProgramMetal* fragmentProgram = fragment->second.program;
    m_Programs[kShaderVertex] = vertexProgram;
    m_Programs[kShaderFragment] = fragmentProgram;
    // Parameter descriptions do not depend on the key, so one pair serves all generated programs.
    if (!m_FixedFunctionParamsBuilt)
    {
        BuildMetalFixedFunctionParameters(m_FixedFunctionVertexParams, m_FixedFunctionFragmentParams);
        m_FixedFunctionParamsBuilt = true;
    }
    m_ProgramParams[kShaderVertex] = &m_FixedFunctionVertexParams;
    m_ProgramParams[kShaderFragment] = &m_FixedFunctionFragmentParams;
    m_ConstantRing.BeginLayout();
    // Stages that get no block below keep size 0, and the bounds checks on constant writes then
    // reject everything for them.
    std::fill(m_StageBlockSizes, m_StageBlockSizes + kStageCount, 0);
    // The new layout cannot be assumed to hold identities written earlier, so the texture matrices
    // of unused units are written again.
    std::fill(m_IdentityTextureMatrices, m_IdentityTextureMatrices + kStageCount, 0u);
    // Every draw copies forward what its programs read: the fragment part is only as large as its
    // shader reads, the vertex part as large as its declaration (the rest of it is never read).
    m_ConstantRing.Reserve(kShaderVertex, kMetalFixedFunctionBlockSize);
    m_ConstantRing.Reserve(kShaderFragment, kMetalFixedFunctionFragmentBytes);
    m_ConstantRing.EndLayout();
    m_ConstantRing.CarryOnly(kShaderVertex, vertex->second.reads);
    m_ConstantRing.CarryOnly(kShaderFragment, fragment->second.reads);
    m_StageBlockSizes[kShaderVertex] = kMetalFixedFunctionBlockSize;
    m_StageBlockSizes[kShaderFragment] = kMetalFixedFunctionFragmentBytes;
    // Matrices that the program has a place for but does not read are marked, which spares
    // WriteBuiltinMatrices the multiplications and inversions.
    m_UnreadMatrixSlots[kShaderVertex] = UnreadMatrixSlots(m_FixedFunctionVertexParams, vertex->second.reads);
    m_UnreadMatrixSlots[kShaderFragment] = UnreadMatrixSlots(m_FixedFunctionFragmentParams, fragment->second.reads);
    for (int unit = 0; unit < key.unitCount; ++unit)
        m_BuiltinParamValues.SetVectorParam(kBuiltinTextureEnvColor0 + unit, VectorOf(m_TextureUnits[unit].color));
    // Material values matter only to lit programs, so unlit draws leave the previous ones in
    // place.
    if (m_LightingEnabled)
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinMaterialEmission, VectorOf(m_MaterialEmission));
        m_BuiltinParamValues.SetVectorParam(kBuiltinMaterialAmbient, VectorOf(m_MaterialAmbient));
        m_BuiltinParamValues.SetVectorParam(kBuiltinMaterialDiffuse, VectorOf(m_MaterialDiffuse));
        m_BuiltinParamValues.SetVectorParam(kBuiltinMaterialSpecular, VectorOf(m_MaterialSpecular));
        const float shininess = m_MaterialShininess;
        // The single number goes into all four components, so it reads the same from whichever one
        // is used.
        m_BuiltinParamValues.SetVectorParam(kBuiltinMaterialShininess,
                                            Vector4f(shininess, shininess, shininess, shininess));
    }
    // Must follow both the layout, which gives the blocks their place, and the value updates
    // above, which are what gets copied.
    if (vertexProgram != nullptr)
        vertexProgram->ApplyBuiltinValues(m_FixedFunctionVertexParams, m_BuiltinParamValues);
    if (fragmentProgram != nullptr)
        fragmentProgram->ApplyBuiltinValues(m_FixedFunctionFragmentParams, m_BuiltinParamValues);
    return vertexProgram != nullptr && fragmentProgram != nullptr;
}

// The caches own the programs, while m_Programs only borrows the pointers. Entries left null by a
// failed build need no test, since deleting null does nothing.
void GfxDeviceMetal::DestroyFixedFunctionPrograms()
{
    for (auto& [key, made] : m_FixedFunctionVertexPrograms)
        delete made.program;
    for (auto& [key, made] : m_FixedFunctionFragmentPrograms)
        delete made.program;
    m_FixedFunctionVertexPrograms.clear();
    m_FixedFunctionFragmentPrograms.clear();
}
