#pragma once
// A kit whose answers the test chooses per call, to reach every failure path
// of linking and generation. It records every call it receives.

#include "Platform/ProcTex/ProcTexKit.h"

#include <deque>
#include <map>
#include <string>

namespace proctex
{
class ScriptedProcTexKit : public Kit
{
public:
    struct Collision
    {
        int kind;
        uint32_t previousIdentifier;
        uint32_t newIdentifier;
    };
    struct OutputCopyCall
    {
        int formatCode;
        int mipmaps;
        ChannelDescription description;
    };

    // Queues results for the named operation ("CreateLinkerContext", "PushAssemblyMemory",
    // "HandleInit", ...); each call takes the next one, 0 once the queue is empty.
    void ScriptResults(const std::string& operation, std::initializer_list<int> results);
    // Collisions reported through the callback by the push with the given index (0 is the first).
    void ScriptCollisions(int pushIndex, std::vector<Collision> collisions);

    // What engines made by HandleInit list, by index.
    std::vector<InputDescription> inputDescriptions;
    // What Render hands back.
    std::vector<RenderedOutput> renderedOutputs;
    // What Link hands back.
    std::vector<uint8_t> linkedBytes{ 'P', 'T', 'X', 'L' };

    // Calls received, by operation name, and the arguments tests look at.
    std::map<std::string, int> calls;
    std::vector<OutputCopyCall> outputCopies;
    std::vector<std::pair<int, uint32_t>> selections;
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> constantInputs;
    int liveHandles = 0; // created and not yet released, of every kind

    int CreateLinkerContext(LinkerContext** out, uint32_t version, int32_t platform) override;
    int SetCollisionCallback(LinkerContext* context, int kind, CollisionCallback callback) override;
    int CreateLinker(Linker** out, LinkerContext* context) override;
    int PushAssemblyMemory(Linker* linker, const void* bytes, size_t size) override;
    int CreateOutputCopy(Linker* linker, uint32_t* newOutputIdentifier, int formatCode, int mipmaps, int flags,
                         const ChannelDescription& description) override;
    int SetConstantInput(Linker* linker, uint32_t inputIdentifier, const int32_t values[4]) override;
    int SelectOutputs(Linker* linker, int mode, uint32_t outputIdentifier) override;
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

private:
    int Next(const char* operation);

    std::map<std::string, std::deque<int>> m_Results;
    std::map<int, std::vector<Collision>> m_Collisions;
    CollisionCallback m_Callback = nullptr;
    int m_Pushes = 0;
    uint32_t m_NextCopyIdentifier = 1000;
};
} // namespace proctex
