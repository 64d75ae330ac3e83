#include "Platform/ProcTex/CpuProcTexKit.h"

#include "Platform/ProcTex/ProcTexRenderer.h"

#include <algorithm>

namespace proctex
{
namespace
{
class CpuLinkerContext : public LinkerContext
{
public:
    CollisionCallback collision = nullptr;
};

class CpuLinker : public Linker
{
public:
    CpuLinkerContext* context = nullptr;
    Assembly merged;
    std::vector<uint8_t> linkedBytes;
    uint32_t nextIdentifier = 1;
};

class CpuEngineContext : public EngineContext
{
};

class CpuEngine : public Engine
{
public:
    Assembly linked;
    std::vector<uint32_t> listed; // identifiers of the non-constant inputs, by index
    std::map<uint32_t, InputState> inputs;
};

uint32_t Rename(CpuLinker* l, int kind, uint32_t previous)
{
    const uint32_t renamed = l->nextIdentifier++;
    if (l->context->collision)
        l->context->collision(kind, previous, renamed);
    return renamed;
}

bool IdentifierTaken(const Assembly& a, uint32_t id) { return a.FindInput(id) || a.FindOutput(id) || a.FindCopy(id); }
} // namespace

int CpuProcTexKit::CreateLinkerContext(LinkerContext** out, uint32_t version, int32_t)
{
    if (!out || version != kLinkerVersion)
        return kErrorInvalidArgument;
    *out = new CpuLinkerContext();
    return kOk;
}

int CpuProcTexKit::SetCollisionCallback(LinkerContext* context, int kind, CollisionCallback callback)
{
    if (!context || kind != kCollisionCallbackKind)
        return kErrorInvalidArgument;
    static_cast<CpuLinkerContext*>(context)->collision = callback;
    return kOk;
}

int CpuProcTexKit::CreateLinker(Linker** out, LinkerContext* context)
{
    if (!out || !context)
        return kErrorInvalidArgument;
    CpuLinker* linker = new CpuLinker();
    linker->context = static_cast<CpuLinkerContext*>(context);
    *out = linker;
    return kOk;
}

int CpuProcTexKit::PushAssemblyMemory(Linker* linker, const void* bytes, size_t size)
{
    if (!linker)
        return kErrorInvalidArgument;
    Assembly pushed;
    if (!ParseAssembly(bytes, size, &pushed) || !pushed.copies.empty() || !pushed.selected.empty())
        return kErrorBadAssembly;
    CpuLinker* l = static_cast<CpuLinker*>(linker);
    l->nextIdentifier = std::max(l->nextIdentifier, std::max(l->merged.LargestIdentifier(), pushed.LargestIdentifier()) + 1);
    std::map<uint32_t, uint32_t> renamedInputs;
    for (AssemblyInput input : pushed.inputs)
    {
        if (IdentifierTaken(l->merged, input.identifier))
        {
            const uint32_t renamed = Rename(l, kCollisionInput, input.identifier);
            renamedInputs[input.identifier] = renamed;
            input.identifier = renamed;
        }
        l->merged.inputs.push_back(input);
    }
    for (AssemblyOutput output : pushed.outputs)
    {
        if (IdentifierTaken(l->merged, output.identifier))
            output.identifier = Rename(l, kCollisionOutput, output.identifier);
        auto it = renamedInputs.find(output.colourInput);
        if (it != renamedInputs.end())
            output.colourInput = it->second;
        l->merged.outputs.push_back(output);
    }
    return kOk;
}

int CpuProcTexKit::CreateOutputCopy(Linker* linker, uint32_t* newOutputIdentifier, int formatCode, int mipmaps, int,
                                    const ChannelDescription& description)
{
    if (!linker || !newOutputIdentifier)
        return kErrorInvalidArgument;
    if (formatCode != kFormatRGBA8 && formatCode != kFormatPVRTC4)
        return kErrorUnsupportedFormat;
    CpuLinker* l = static_cast<CpuLinker*>(linker);
    for (const ChannelRecord& record : description.channels)
        if (!l->merged.FindOutput(record.sourceOutput) || record.sourceChannel < 0 || record.sourceChannel > 3)
            return kErrorUnknownIdentifier;
    AssemblyCopy copy;
    copy.identifier = l->nextIdentifier++;
    copy.formatCode = formatCode;
    copy.mipmaps = mipmaps;
    copy.channels = description;
    l->merged.copies.push_back(copy);
    *newOutputIdentifier = copy.identifier;
    return kOk;
}

int CpuProcTexKit::SetConstantInput(Linker* linker, uint32_t inputIdentifier, const int32_t values[4])
{
    if (!linker || !values)
        return kErrorInvalidArgument;
    for (AssemblyInput& input : static_cast<CpuLinker*>(linker)->merged.inputs)
        if (input.identifier == inputIdentifier)
        {
            input.constant = true;
            for (int i = 0; i < 4; ++i)
                input.values[i] = float(values[i]);
            return kOk;
        }
    return kErrorUnknownIdentifier;
}

int CpuProcTexKit::SelectOutputs(Linker* linker, int mode, uint32_t outputIdentifier)
{
    if (!linker)
        return kErrorInvalidArgument;
    Assembly& merged = static_cast<CpuLinker*>(linker)->merged;
    if (mode == kSelectClearAll)
    {
        merged.selected.clear();
        return kOk;
    }
    if (mode != kSelectAdd)
        return kErrorInvalidArgument;
    if (!merged.FindOutput(outputIdentifier) && !merged.FindCopy(outputIdentifier))
        return kErrorUnknownIdentifier;
    if (std::find(merged.selected.begin(), merged.selected.end(), outputIdentifier) == merged.selected.end())
        merged.selected.push_back(outputIdentifier);
    return kOk;
}

int CpuProcTexKit::Link(Linker* linker, const uint8_t** bytes, size_t* size)
{
    if (!linker || !bytes || !size)
        return kErrorInvalidArgument;
    CpuLinker* l = static_cast<CpuLinker*>(linker);
    if (l->merged.selected.empty())
        return kErrorNothingSelected;
    l->linkedBytes = WriteAssembly(l->merged);
    *bytes = l->linkedBytes.data();
    *size = l->linkedBytes.size();
    return kOk;
}

void CpuProcTexKit::ReleaseLinker(Linker* linker) { delete linker; }
void CpuProcTexKit::ReleaseLinkerContext(LinkerContext* context) { delete context; }

int CpuProcTexKit::CreateEngineContext(EngineContext** out)
{
    if (!out)
        return kErrorInvalidArgument;
    *out = new CpuEngineContext();
    return kOk;
}

void CpuProcTexKit::ReleaseEngineContext(EngineContext* context) { delete context; }

int CpuProcTexKit::HandleInit(Engine** out, EngineContext* context, const void* linkedBytes, size_t size, int)
{
    if (!out || !context)
        return kErrorInvalidArgument;
    CpuEngine* engine = new CpuEngine();
    if (!ParseAssembly(linkedBytes, size, &engine->linked) || engine->linked.selected.empty())
    {
        delete engine;
        return kErrorBadAssembly;
    }
    for (const AssemblyInput& input : engine->linked.inputs)
    {
        InputState& state = engine->inputs[input.identifier];
        std::copy(input.values, input.values + 4, state.values);
        if (!input.constant)
            engine->listed.push_back(input.identifier);
    }
    *out = engine;
    return kOk;
}

int CpuProcTexKit::GetInputDescription(Engine* engine, uint32_t index, InputDescription* out)
{
    if (!engine || !out)
        return kErrorInvalidArgument;
    CpuEngine* e = static_cast<CpuEngine*>(engine);
    if (index >= e->listed.size())
        return kErrorIndexOutOfRange;
    const AssemblyInput* input = e->linked.FindInput(e->listed[index]);
    out->identifier = input->identifier;
    out->type = input->type;
    out->name = input->name;
    return kOk;
}

int CpuProcTexKit::SetInputValues(Engine* engine, uint32_t index, const float values[4])
{
    if (!engine || !values)
        return kErrorInvalidArgument;
    CpuEngine* e = static_cast<CpuEngine*>(engine);
    if (index >= e->listed.size())
        return kErrorIndexOutOfRange;
    std::copy(values, values + 4, e->inputs[e->listed[index]].values);
    return kOk;
}

int CpuProcTexKit::SetInputImage(Engine* engine, uint32_t index, const uint8_t* rgba, int width, int height)
{
    if (!engine || width < 0 || height < 0 || width > kMaxRenderSide || height > kMaxRenderSide || (!rgba && width * height != 0))
        return kErrorInvalidArgument;
    CpuEngine* e = static_cast<CpuEngine*>(engine);
    if (index >= e->listed.size())
        return kErrorIndexOutOfRange;
    if (e->linked.FindInput(e->listed[index])->type != kInputImage)
        return kErrorInvalidArgument;
    InputState& state = e->inputs[e->listed[index]];
    state.imageWidth = width;
    state.imageHeight = height;
    state.image.assign(rgba, rgba + size_t(width) * height * 4);
    return kOk;
}

int CpuProcTexKit::Render(Engine* engine, const RenderOptions& options, std::vector<RenderedOutput>* outputs)
{
    if (!engine)
        return kErrorInvalidArgument;
    CpuEngine* e = static_cast<CpuEngine*>(engine);
    return RenderLinked(e->linked, e->inputs, options, outputs);
}

void CpuProcTexKit::ReleaseEngine(Engine* engine) { delete engine; }

namespace
{
Kit*& InstalledKit()
{
    static Kit* kit = nullptr;
    return kit;
}
} // namespace

Kit& GetKit()
{
    static CpuProcTexKit cpuKit;
    Kit* kit = InstalledKit();
    return kit ? *kit : cpuKit;
}

Kit* SetKitForTesting(Kit* kit)
{
    Kit* previous = InstalledKit();
    InstalledKit() = kit;
    return previous;
}
} // namespace proctex
