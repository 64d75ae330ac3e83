/*
 * Stands in for a kit without linking or rendering anything. Operations that go through Next count
 * the call and take a queued result, and handles, bytes and images are handed out only when that
 * result is kOk. Successful creates raise liveHandles and releases lower it, so a caller that
 * cleans up on every path brings it back to its start. Arguments are recorded before the result is
 * returned, so refused calls show up in the records too.
 */
#include "Platform/ProcTex/ScriptedProcTexKit.h"

namespace proctex
{
void ScriptedProcTexKit::ScriptResults(const std::string& operation, std::initializer_list<int> results)
{
    // Appends, so several scripts for one operation play back in the order they were queued.
    std::deque<int>& queue = m_Results[operation];
    queue.insert(queue.end(), results.begin(), results.end());
}

void ScriptedProcTexKit::ScriptCollisions(int pushIndex, std::vector<Collision> collisions)
{
    m_Collisions[pushIndex] = std::move(collisions);
}

int ScriptedProcTexKit::Next(const char* operation)
{
    ++calls[operation];
    // The lookup creates an empty queue for an operation nobody scripted, which then answers kOk.
    std::deque<int>& queue = m_Results[operation];
    if (queue.empty())
        return kOk;
    const int result = queue.front();
    queue.pop_front();
    return result;
}

int ScriptedProcTexKit::CreateLinkerContext(LinkerContext** out, uint32_t, int32_t)
{
    const int result = Next("CreateLinkerContext");
    if (result == kOk)
    {
        *out = new LinkerContext();
        ++liveHandles;
    }
    return result;
}

int ScriptedProcTexKit::SetCollisionCallback(LinkerContext*, int, CollisionCallback callback)
{
    const int result = Next("SetCollisionCallback");
    // One callback is kept for the whole kit, whatever context it was set on; a refused call
    // leaves the earlier one in place.
    if (result == kOk)
        m_Callback = callback;
    return result;
}

int ScriptedProcTexKit::CreateLinker(Linker** out, LinkerContext*)
{
    const int result = Next("CreateLinker");
    if (result == kOk)
    {
        *out = new Linker();
        ++liveHandles;
    }
    return result;
}

int ScriptedProcTexKit::PushAssemblyMemory(Linker*, const void*, size_t)
{
    const int result = Next("PushAssemblyMemory");
    // Failed pushes use up an index as well: after results { 9, 0 }, the push that succeeds
    // reports the collisions scripted for index 1.
    const int index = m_Pushes++;
    if (result == kOk && m_Callback)
        for (const Collision& c : m_Collisions[index])
            m_Callback(c.kind, c.previousIdentifier, c.newIdentifier);
    return result;
}

int ScriptedProcTexKit::CreateOutputCopy(Linker*, uint32_t* newOutputIdentifier, int formatCode, int mipmaps, int,
                                         const ChannelDescription& description)
{
    const int result = Next("CreateOutputCopy");
    outputCopies.push_back({ formatCode, mipmaps, description });
    // Only a successful copy consumes an identifier, so the first success gets 1000 even after
    // failures.
    if (result == kOk)
        *newOutputIdentifier = m_NextCopyIdentifier++;
    return result;
}

int ScriptedProcTexKit::SetConstantInput(Linker*, uint32_t inputIdentifier, const int32_t values[4])
{
    // Reads exactly four values, whatever the scripted result is.
    constantInputs.push_back({ inputIdentifier, std::vector<int32_t>(values, values + 4) });
    return Next("SetConstantInput");
}

int ScriptedProcTexKit::SelectOutputs(Linker*, int mode, uint32_t outputIdentifier)
{
    selections.push_back({ mode, outputIdentifier });
    return Next("SelectOutputs");
}

int ScriptedProcTexKit::Link(Linker*, const uint8_t** bytes, size_t* size)
{
    // The caller gets a pointer into linkedBytes, not a copy, so it holds only until that vector
    // is changed or the kit is destroyed.
    const int result = Next("Link");
    if (result == kOk)
    {
        *bytes = linkedBytes.data();
        *size = linkedBytes.size();
    }
    return result;
}

void ScriptedProcTexKit::ReleaseLinker(Linker* linker)
{
    ++calls["ReleaseLinker"];
    // The count drops unconditionally, so each release has to match one successful create.
    --liveHandles;
    delete linker;
}

void ScriptedProcTexKit::ReleaseLinkerContext(LinkerContext* context)
{
    ++calls["ReleaseLinkerContext"];
    --liveHandles;
    delete context;
}

int ScriptedProcTexKit::CreateEngineContext(EngineContext** out)
{
    const int result = Next("CreateEngineContext");
    if (result == kOk)
    {
        *out = new EngineContext();
        ++liveHandles;
    }
    return result;
}

void ScriptedProcTexKit::ReleaseEngineContext(EngineContext* context)
{
    --liveHandles;
    delete context;
}

int ScriptedProcTexKit::HandleInit(Engine** out, EngineContext*, const void*, size_t, int)
{
    const int result = Next("HandleInit");
    if (result == kOk)
    {
        *out = new Engine();
        ++liveHandles;
    }
    return result;
}

int ScriptedProcTexKit::GetInputDescription(Engine*, uint32_t index, InputDescription* out)
{
    // Answers from inputDescriptions and not from the queues, so results scripted under this name
    // have no effect. The error past the end is what stops a caller that lists inputs by index.
    ++calls["GetInputDescription"];
    if (index >= inputDescriptions.size())
        return kErrorIndexOutOfRange;
    *out = inputDescriptions[index];
    return kOk;
}

int ScriptedProcTexKit::SetInputValues(Engine*, uint32_t, const float*) { return Next("SetInputValues"); }

int ScriptedProcTexKit::SetInputImage(Engine*, uint32_t, const uint8_t*, int, int) { return Next("SetInputImage"); }

int ScriptedProcTexKit::Render(Engine*, const RenderOptions&, std::vector<RenderedOutput>* outputs)
{
    const int result = Next("Render");
    if (result == kOk)
        *outputs = renderedOutputs;
    return result;
}

void ScriptedProcTexKit::ReleaseEngine(Engine* engine)
{
    ++calls["ReleaseEngine"];
    --liveHandles;
    delete engine;
}
} // namespace proctex
