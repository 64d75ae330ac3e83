/*
 * Builds the procedural generation stack from the bottom up: a kit engine context, a queue on it
 * and a worker thread on the queue. Once the worker runs, the queue and two hooks are published to
 * the texture system, and stopping withdraws the hooks before it ends what they reach. Between
 * calls the three static pointers are either all set or all null, so both functions test just the
 * queue pointer, and a repeated start or stop does nothing.
 */
#include "Runtime/Textures/Procedural/ProceduralSystem.h"

#include "Platform/ProcTex/ProcTexKit.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/ProceduralWorker.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureSystem.h"

namespace proceduralsystem_detail
{
proctex::EngineContext* g_StartedKitContext = nullptr;
ProceduralGenerationQueue* g_StartedQueue = nullptr;
ProceduralWorker* g_StartedWorker = nullptr;

// Without a queue there is no work, so a caller polling this is not held up by a batch.
bool HasWork()
{
    ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
    return queue != nullptr && !queue->IsBatchFinished();
}

void Update(bool stop)
{
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        queue->Update(stop);
}
} // namespace proceduralsystem_detail

using namespace proceduralsystem_detail;

void RegisterProceduralClasses()
{
    RegisterSubstanceArchiveClass();
    RegisterProceduralMaterialClass();
    RegisterProceduralTextureClass();
}

bool StartProceduralGeneration()
{
    if (g_StartedQueue != nullptr)
        return true;
    if (proctex::GetKit().CreateEngineContext(&g_StartedKitContext) != 0)
    {
        ErrorString("Failed to create the procedural texture engine context");
        g_StartedKitContext = nullptr;
        return false;
    }
    g_StartedQueue = new ProceduralGenerationQueue(g_StartedKitContext);
    g_StartedWorker = new ProceduralWorker(*g_StartedQueue);
    if (!g_StartedWorker->Start())
    {
        // Nothing has been published yet, so undoing the three creations in reverse is enough, and
        // nulling the pointers lets a later start try again.
        delete g_StartedWorker;
        delete g_StartedQueue;
        proctex::GetKit().ReleaseEngineContext(g_StartedKitContext);
        g_StartedWorker = nullptr;
        g_StartedQueue = nullptr;
        g_StartedKitContext = nullptr;
        return false;
    }
    SetProceduralGenerationQueue(g_StartedQueue);
    SetProceduralMaterialReloadHook(ProceduralMaterial::ReloadAll);
    SetProceduralMaterialWork(ProceduralMaterialWork{ HasWork, Update });
    return true;
}

void StopProceduralGeneration()
{
    if (g_StartedQueue == nullptr)
        return;
    SetProceduralMaterialWork(ProceduralMaterialWork{});
    SetProceduralMaterialReloadHook(nullptr);
    // The worker holds a reference to the queue, so it must end before the queue is deleted.
    g_StartedWorker->Stop();
    delete g_StartedWorker;
    g_StartedWorker = nullptr;
    SetProceduralGenerationQueue(nullptr);
    delete g_StartedQueue;
    g_StartedQueue = nullptr;
    proctex::GetKit().ReleaseEngineContext(g_StartedKitContext);
    g_StartedKitContext = nullptr;
}
