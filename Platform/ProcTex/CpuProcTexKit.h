/*
 * Declares the CPU backend of Kit, whose calls form two stages. The linker half collects pushed
 * assemblies, output copies, constants and selections and turns them into one block of linked
 * bytes. The engine half starts from such bytes, takes input values and images, and renders. The
 * linked bytes are what passes from one stage to the other.
 */
#pragma once
// The kit of our own: links assemblies in memory and renders on the CPU,
// deterministically (the same linked data, inputs and size give the same bytes).

#include "Platform/ProcTex/ProcTexKit.h"

namespace proctex
{
// Has no data members, so whatever a link or a render must remember lives behind the handles
// passed to the calls.
class CpuProcTexKit : public Kit
{
public:
    int CreateLinkerContext(LinkerContext** out, uint32_t version, int32_t platform) override;
    int SetCollisionCallback(LinkerContext* context, int kind, CollisionCallback callback) override;
    int CreateLinker(Linker** out, LinkerContext* context) override;
    int PushAssemblyMemory(Linker* linker, const void* bytes, size_t size) override;
    int CreateOutputCopy(Linker* linker, uint32_t* newOutputIdentifier, int formatCode, int mipmaps, int flags,
                         const ChannelDescription& description) override;
    int SetConstantInput(Linker* linker, uint32_t inputIdentifier, const int32_t values[4]) override;
    int SelectOutputs(Linker* linker, int mode, uint32_t outputIdentifier) override;
    // The bytes belong to the linker, so use or copy them before ReleaseLinker.
    int Link(Linker* linker, const uint8_t** bytes, size_t* size) override;
    void ReleaseLinker(Linker* linker) override;
    void ReleaseLinkerContext(LinkerContext* context) override;

    int CreateEngineContext(EngineContext** out) override;
    void ReleaseEngineContext(EngineContext* context) override;
    int HandleInit(Engine** out, EngineContext* context, const void* linkedBytes, size_t size, int flags) override;
    int GetInputDescription(Engine* engine, uint32_t index, InputDescription* out) override;
    int SetInputValues(Engine* engine, uint32_t index, const float values[4]) override;
    int SetInputImage(Engine* engine, uint32_t index, const uint8_t* rgba, int width, int height) override;
    int Render(Engine* engine, const RenderOptions& options, std::vector<RenderedOutput>* outputs) override;
    void ReleaseEngine(Engine* engine) override;
};
} // namespace proctex
