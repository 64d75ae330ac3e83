// From the parse tree to the runtime shader for the installed device.

#include "Runtime/Shaders/Tintforge/ShaderConversion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SortedIntSet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/PropertyReferences.h"
#include "Runtime/Shaders/Tintforge/ShaderLookup.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace Tintforge
{
namespace
{
// Nested parses through fallbacks and use-passes; deeper chains count as not found.
const int kMaxLookupDepth = 32;
// Raised and lowered around the one call in FindReferencedIntShader. It is a plain global without
// a lock, so conversions must not run on several threads at once.
int g_LookupDepth = 0;

// Copies a colour so that no literal remains beside a property. A whole-vector property leaves the
// four components at their defaults; a component bound to a property keeps the property and gets
// the literal 0. Literals 0.5, 0.2 and 1 around a property in the second place become 0.5,
// property with 0, 0.2 and 1.
ParserColor ConvertColor(const ParserColor& color)
{
    ParserColor result;
    if (color.vectorProperty.IsValid())
    {
        result.vectorProperty = color.vectorProperty;
        return result;
    }
    for (int i = 0; i < 4; ++i)
    {
        result.components[i] = color.components[i];
        if (color.components[i].property.IsValid())
            result.components[i].value = 0.0f;
    }
    return result;
}

PropertySheet* BuildDefaultSheet(const std::vector<ParserProperty>& properties)
{
    PropertySheet* sheet = new PropertySheet();
    for (const ParserProperty& property : properties)
    {
        const FastPropertyName id = GetPropertyID(property.name.c_str());
        const Vector4f value(property.defaultValue[0], property.defaultValue[1], property.defaultValue[2],
                             property.defaultValue[3]);
        switch (property.type)
        {
        case kParserPropertyColor:
            sheet->AddColorProperty(id);
            sheet->SetVector(id, value);
            break;
        case kParserPropertyVector: sheet->SetVector(id, value); break;
        case kParserPropertyFloat:
        // A range is stored as an ordinary float, from the first of the four default values.
        case kParserPropertyRange: sheet->SetFloat(id, property.defaultValue[0]); break;
        case kParserPropertyTexture:
            sheet->AddTexEnv(id, new TexEnv(property.textureMatrix.c_str(), property.textureDefault.c_str(),
                                            property.textureDimension, property.texGenMode));
            break;
        default: break;
        }
    }
    return sheet;
}

// Appends the passes a use-pass names; false when it names none.
int ResolveUsePass(const ParserUsePass& usePass, SubShader& into, std::vector<int32_t>& dependencies,
                   bool useDependencyList, ShaderErrorList& errors, ShaderLookup* lookup)
{
    const std::string& reference = usePass.reference;
    // Splits at the last slash, since a shader name may hold slashes itself: "Effects/Glow/BASE"
    // means pass "BASE" of shader "Effects/Glow". With no slash, or with the last one at position
    // 0, there is no shader part to look up.
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.Add("UsePass: unable to separate shader/passname part in '" + reference + "'", -1, false, false);
        return 0;
    }
    IntShader* shader =
        FindReferencedIntShader(lookup, reference.substr(0, slash), dependencies, useDependencyList);
    if (shader == nullptr || shader->GetSubShaderCount() == 0)
        return 0;
    // Just the first subshader of the other shader is searched. Several passes can match the name,
    // and their number goes back so that BuildSubShader can count them.
    std::vector<Pass*> passes;
    shader->GetSubShader(0).CollectPassesByName(reference.substr(slash + 1), passes);
    for (Pass* pass : passes)
        into.AppendPass(pass);
    return int(passes.size());
}
}

IntShader* FindReferencedIntShader(ShaderLookup* lookup, const std::string& name, std::vector<int32_t>& dependencies,
                                   bool useDependencyList)
{
    // Longer names come from broken or hostile text and never name a shader.
    if (lookup == nullptr || name.size() > 255 || g_LookupDepth >= kMaxLookupDepth)
        return nullptr;
    // Kept as a copy because the lookup may parse another shader, which can replace the current
    // name while this conversion is still under way.
    const std::string savedName = GetCurrentShaderName();
    ++g_LookupDepth;
    IntShader* found = lookup->FindReferencedShader(name, dependencies, useDependencyList);
    --g_LookupDepth;
    SetCurrentShaderName(savedName);
    return found;
}

IntShader* ParseShader(const char* text, size_t length, std::vector<int32_t>& dependencies, bool useDependencyList,
                       std::unique_ptr<ParserShader>& outParsed, ShaderErrorList& errors, int rendererType,
                       ShaderLookup* lookup)
{
    errors.ClearTransient();
    outParsed = ParseShaderText(text, length, rendererType, errors);
    // Recorded errors stop the conversion even when a tree came back. Errors added later by
    // BuildIntShader do not stop it, because from there on the subshader count decides.
    if (outParsed == nullptr || errors.HasErrors())
        return nullptr;
    IntShader* shader = BuildIntShader(*outParsed, dependencies, useDependencyList, errors, lookup);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    // A shader that switched its fallback off may end up with no subshaders without an error; the
    // result is null either way.
    if (!outParsed->fallbackOff)
        errors.Add("No subshaders can run on this graphics card", -1, true, false);
    delete shader;
    return nullptr;
}

// Returns a shader even when it has no subshaders; the caller owns it and has to test the count,
// as ParseShader does.
IntShader* BuildIntShader(const ParserShader& parsed, std::vector<int32_t>& dependencies, bool useDependencyList,
                          ShaderErrorList& errors, ShaderLookup* lookup)
{
    // Without a dependency list to go by, the vector is an output that the lookups below append
    // to, so it must be emptied before the first of them. With one, it is the input that limits
    // the candidates and must stay as it is.
    if (!useDependencyList)
        dependencies.clear();
    IntShader* shader = new IntShader();
    // The test for an empty name comes first so that a shader with neither a name nor a fallback
    // is not reported as falling back to itself. After the error the fallback name stays unset and
    // the build goes on.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.Add(FormatString("can't fallback to the same shader name '%s'", parsed.name.c_str()), 0, true, false);
    else
        shader->fallbackName = parsed.fallbackName;
    shader->customEditorName = parsed.customEditorName;
    shader->dependencies = parsed.dependencies;
    shader->SetDefaultProperties(BuildDefaultSheet(parsed.properties));
    for (const auto& parsedSub : parsed.subShaders)
    {
        SubShader* sub = BuildSubShader(*parsedSub, dependencies, useDependencyList, errors, lookup);
        // Null means that a use-pass added nothing; that subshader is left out and the remaining
        // ones are still built.
        if (sub != nullptr)
            shader->AppendSubShader(sub);
    }
    // Both steps come last, when the names they work from and the shader's own subshaders are in
    // place.
    shader->ResolveFallback(lookup, dependencies, useDependencyList);
    shader->ResolveDependencies(lookup, dependencies, useDependencyList);
    return shader;
}

SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencies, bool useDependencyList,
                          ShaderErrorList& errors, ShaderLookup* lookup)
{
    // The smart pointer frees the partly built subshader on the early return below; release at the
    // end hands it to the caller.
    std::unique_ptr<SubShader> sub = std::make_unique<SubShader>();
    for (const auto& parsedPass : parsed.passes)
    {
        switch (parsedPass->GetKind())
        {
        case kParserPassNormal:
            sub->AppendPass(BuildPass(static_cast<const ParserPass&>(*parsedPass), errors, sub->referencedPropertyIDs));
            ++sub->countedPasses;
            break;
        case kParserPassGrab:
            sub->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            ++sub->countedPasses;
            break;
        // Any kind other than the two above is cast to a use-pass, so a new pass kind needs a case
        // of its own here.
        default:
        {
            const int added = ResolveUsePass(static_cast<const ParserUsePass&>(*parsedPass), *sub, dependencies,
                                             useDependencyList, errors, lookup);
            if (added == 0)
                return nullptr;
            // One use-pass can count for several passes: a name that matches three adds 3.
            sub->countedPasses += added;
            break;
        }
        }
    }
    sub->tags = parsed.tags;
    sub->lod = parsed.lod;
    return sub.release();
}

// Properties read by the render state and the texture stages are counted in both the subshader's
// list and the pass's set. Those read by the programs are handed on with the pass's set alone.
Pass* BuildPass(const ParserPass& parsed, ShaderErrorList& errors, std::vector<int32_t>& subShaderPropertyIDs)
{
    Pass* pass = new Pass(kPassNormal);
    const ParserPassState& state = parsed.state;
    pass->renderState.FillFromParser(state, subShaderPropertyIDs, pass->referencedPropertyIDs);
    // The mask tells which entries of sourceOfTarget hold a binding, so an entry whose bit is
    // clear is not read.
    for (int target = 0; target < ParserChannelBinding::kTargetCount; ++target)
        if ((state.channels.targetMask & (1u << target)) != 0)
            pass->channels.Bind(state.channels.sourceOfTarget[target], target);
    // Sources listed without a target are bound to target 0: a source mask of 0b101 binds sources
    // 0 and 2 to it.
    for (int source = 0; source < 32; ++source)
        if ((state.channels.sourceMask & (1u << source)) != 0)
            pass->channels.Bind(source, 0);
    pass->tags = state.tags;
    pass->name = state.name;
    for (int type = 0; type < kProgramTypeCount; ++type)
    {
        if (parsed.programs[type] == nullptr)
            continue;
        Program* program =
            BuildProgram(*parsed.programs[type], type, state.gpuProgramID, errors, pass->referencedPropertyIDs);
        pass->programChannels |= pass->renderState.SetProgram(type, program);
        // SetProgram takes a reference of its own for a usable program, so the one held here is
        // given up. An unusable program is not stored and does not outlive this call.
        program->Release();
    }
    for (const ParserTextureStage& parsedStage : parsed.textureStages)
    {
        ParserTextureStage stage;
        stage.textureProperty = parsedStage.textureProperty;
        stage.matrixProperty = parsedStage.matrixProperty;
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        if (parsedStage.hasConstantColor)
        {
            stage.constantColor = ConvertColor(parsedStage.constantColor);
            stage.hasConstantColor = true;
            CountColorReference(stage.constantColor, subShaderPropertyIDs, pass->referencedPropertyIDs);
        }
        // A stage without a texture or matrix property needs no test, because
        // CountPropertyReference ignores an ID of -1 as well as built-in ones.
        CountPropertyReference(stage.textureProperty, 88, subShaderPropertyIDs, pass->referencedPropertyIDs);
        CountPropertyReference(stage.matrixProperty, 64, subShaderPropertyIDs, pass->referencedPropertyIDs);
        pass->textureStages.push_back(stage);
    }
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(kPassGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    if (!parsed.textureName.empty())
        pass->grabTextureName = GetPropertyID(parsed.textureName.c_str());
    return pass;
}

// Groups the subprograms by keyword mask and lists the supported ones of each group. Unsupported
// ones are listed just where a group has nothing better; AddVariant then refuses them, which makes
// the whole program unusable outside the null device. So a broken subprogram does no harm beside a
// working one with the same mask, but does when it stands alone.
Program* BuildProgram(const ParserProgram& parsed, int programType, int gpuProgramID, ShaderErrorList& errors,
                      SortedIntSet& propertyIDs)
{
    static const int kShadowsNative = GetShaderKeywordIndex("SHADOWS_NATIVE");
    ShaderKeywordSet nativeSet;
    nativeSet.Enable(kShadowsNative);
    const GfxDevice* device = GetGfxDevice();
    const bool nullDevice = device != nullptr && device->GetRenderer() == kGfxRendererUnknown;

    std::vector<uint64_t> masks;
    std::map<size_t, std::vector<SubProgram*>> supported;
    std::map<size_t, std::vector<SubProgram*>> unsupported;
    for (const auto& parsedSub : parsed.subPrograms)
    {
        const uint64_t mask = parsedSub->keywordMask;
        // The group number is the mask's position in order of first appearance: masks 0, 4, 0 get
        // numbers 0, 1, 0. For a new mask the search ends at masks.size(), which is the number it
        // then receives.
        size_t number = size_t(std::find(masks.begin(), masks.end(), mask) - masks.begin());
        if (number == masks.size())
            masks.push_back(mask);
        // Skipping differs from being unsupported: a skipped subprogram is in neither map, so a
        // group made up of skipped ones lists nothing and does not spoil the program.
        if (!nullDevice && !GetDeviceCaps().hasNativeShadowMaps && (mask & nativeSet.mask) != 0)
            continue;
        if (!IsProgramSourceSupported(parsedSub->programText.c_str()))
            continue;
        SubProgram* sub = BuildSubProgram(*parsedSub, errors, propertyIDs);
        (sub->IsSupported() ? supported : unsupported)[number].push_back(sub);
    }
    std::vector<std::pair<SubProgram*, uint64_t>> listed;
    for (size_t number = 0; number < masks.size(); ++number)
    {
        // Indexing creates an empty group where none was stored, so both references are valid for
        // each number. Adding map entries does not move the existing ones.
        std::vector<SubProgram*>& good = supported[number];
        std::vector<SubProgram*>& bad = unsupported[number];
        for (SubProgram* sub : good.empty() ? bad : good)
            listed.emplace_back(sub, masks[number]);
        // The half not listed is not used.
        for (SubProgram* sub : good.empty() ? good : bad)
        {
            SubProgram* doomed = sub;
            if (device != nullptr)
                GetGfxDevice()->DestroySubProgram(doomed);
            else
                delete doomed;
        }
    }
    Program* program = new Program(int(listed.size()), programType);
    // An ID other than -1 lets IsUsable accept a program even when no variant was listed.
    program->SetGpuProgramID(gpuProgramID);
    for (const auto& entry : listed)
        program->AddVariant(entry.first, entry.second);
    return program;
}

SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrorList& errors, SortedIntSet& propertyIDs)
{
    SubProgram* sub = new SubProgram(parsed.programText, errors, &propertyIDs);
    // Channels that the subprogram already has after construction take precedence; the parsed
    // bindings are used just when it has none.
    if (!sub->HasChannels())
    {
        VertexChannelBinding binding;
        if (parsed.channels.targetMask != 0 || parsed.channels.sourceMask != 0)
        {
            for (int target = 0; target < ParserChannelBinding::kTargetCount; ++target)
                if ((parsed.channels.targetMask & (1u << target)) != 0)
                    binding.Bind(parsed.channels.sourceOfTarget[target], target);
        }
        else
        {
            // With neither targets nor sources parsed, source 0 is bound to target 1 as the
            // default.
            binding.Bind(0, 1);
        }
        sub->SetChannels(binding);
    }
    ProgramParamSet& params = sub->GetParams(0);
    // The -1 stands for a value outside any constant buffer. Parameters inside a buffer pass the
    // buffer's position in the vector instead.
    for (const ParserValueParam& param : parsed.valueParams)
        params.AddVectorParam(param.index, param.kind, param.dimension, param.name.c_str(), -1, &propertyIDs);
    for (const ParserValueParam& param : parsed.matrixParams)
        params.AddMatrixParam(param.index, param.kind, param.name.c_str(), param.dimension, 4, -1, &propertyIDs);
    std::vector<ProgramConstantBuffer>& buffers = params.GetConstantBuffers();
    // Sized before the loop, so the reference to the current buffer stays valid and the index
    // passed with its parameters names an existing entry.
    buffers.resize(parsed.constantBuffers.size());
    GfxDevice* device = GetGfxDevice();
    // Each buffer gets its name, size and bind index before its parameters are added. A parsed
    // size of 20 becomes (20 + 15) & ~15 = 32, while 32 stays 32; the sum is done in 64 bits so
    // that adding 15 cannot overflow.
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i)
    {
        const ParserConstantBuffer& parsedBuffer = parsed.constantBuffers[i];
        ProgramConstantBuffer& buffer = buffers[i];
        buffer.nameID = GetPropertyID(parsedBuffer.name.c_str()).index;
        // Rounded up to whole 16-byte rows; a stored size past the largest such int stays there.
        buffer.size = int(std::min<int64_t>((int64_t(parsedBuffer.size) + 15) & ~int64_t(15), INT_MAX & ~15));
        // Stays -1 when no binding carries the buffer's name; if several do, the last one wins.
        buffer.bindIndex = -1;
        for (const ParserConstantBufferBinding& binding : parsed.constantBufferBindings)
            if (binding.name == parsedBuffer.name)
                buffer.bindIndex = binding.index;
        // The device is told the rounded size, not the parsed one. Without a device the buffer is
        // still described in the parameters.
        if (device != nullptr)
            device->RegisterConstantBuffer(buffer.nameID, buffer.size);
        for (const ParserValueParam& param : parsedBuffer.valueParams)
            params.AddVectorParam(param.index, param.kind, param.dimension, param.name.c_str(), int(i), &propertyIDs);
        for (const ParserValueParam& param : parsedBuffer.matrixParams)
            params.AddMatrixParam(param.index, param.kind, param.name.c_str(), param.dimension, 4, int(i),
                                  &propertyIDs);
    }
    // Runs once the vector and matrix parameters of the globals and of every buffer are in;
    // textures and buffer parameters follow it.
    params.MakeReady();
    for (const ParserTextureParam& param : parsed.textureParams)
        params.AddTextureParam(param.index, param.samplerIndex, param.name.c_str(), param.dimension, &propertyIDs);
    // Compares the number of texture parameters with the device's units, so 17 parameters on 16
    // units mark the program. This has to happen before returning, because BuildProgram sorts by
    // IsSupported right afterwards.
    if (sub->GetGpuProgram() != nullptr && int(parsed.textureParams.size()) > GetDeviceCaps().maxTextureUnits)
        sub->GetGpuProgram()->MarkNotSupported();
    for (const ParserBufferParam& param : parsed.bufferParams)
        params.AddBufferParam(param.index, param.name.c_str(), &propertyIDs);
    return sub;
}
}
