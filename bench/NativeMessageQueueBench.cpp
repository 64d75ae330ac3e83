// 10,000 native messages to one game object's script component: sent from four
// threads (2,500 each) through SendMessage and delivered in one drain of the
// queue, against the same deliveries made directly on the main thread (find
// the object, make the text, call the receivers). Items are messages, so the
// time per item is the cost per message.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/MessageDelivery.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchmessages
{
// The receiver of both benchmarks. Each call bumps the counter and reads the text, so a delivery
// does a little real work and no more.
class Counter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Counter, ZelvoEngine::MonoBehaviour)
public:
    void OnNative(managed::Ref<managed::String> text)
    {
        ++s_Received;
        benchmark::DoNotOptimize(text.Get());
    }
    static int64_t s_Received;
};
int64_t Counter::s_Received = 0;
}  // namespace benchmessages

// The assembly name has to stay the same here, in the loader and in the list given to
// CreateScriptManager.
MANAGED_REGISTER(benchmessages::Counter, "BenchMessages.dll", "", "Counter")
{
    // Both benchmarks address the method by the string "OnNative", so a rename has to reach those
    // calls too.
    MANAGED_METHOD(OnNative);
}

namespace
{
constexpr int kMessages = 10000;
// Has to divide kMessages evenly: 10000 / 4 gives 2500 per sender. A remainder would go unsent
// while the item count still claimed it.
constexpr int kThreads = 4;

int QuietConsole(int, const char*, va_list) { return 0; }

// The initializer of the static runs once, so whichever benchmark comes first does the setup and
// the other gets the same object. A second "Receiver" would make the lookup by name ambiguous.
GameObject& StartEngineWithReceiver()
{
    static GameObject* s_Receiver = [] {
        SetConsolePrintHook(&QuietConsole);
        StartScriptingEngineOnce();
        // Set before CreateScriptManager, which is given this assembly by name.
        SetScriptAssemblyLoader("BenchMessages.dll", [] {
            benchmessages::Counter::StaticClass();
            return managed::Image::Get("BenchMessages.dll");
        });
        CreateScriptManager({kEngineAssemblyName, "BenchMessages.dll"});
        RegisterScriptingCalls();
        GameObject& receiver = CreateGameObjectWithComponents("Receiver", {"Transform"});
        AddComponentByScriptClass(receiver, kMonoBehaviourClassID,
                                  ToScriptingClass(benchmessages::Counter::StaticClass()), nullptr);
        // Takes the quiet hook out again once the setup is over.
        SetConsolePrintHook(nullptr);
        return &receiver;
    }();
    return *s_Receiver;
}

void BM_SentFromFourThreadsDeliveredInOneDrain(benchmark::State& state)
{
    StartEngineWithReceiver();
    const std::string text = "a message of moderate length";
    for (auto _ : state)
    {
        // Threads start and join inside the timed loop, so their cost is spread over the 10,000
        // messages.
        std::vector<std::thread> senders;
        for (int t = 0; t < kThreads; ++t)
            senders.emplace_back([&text] {
                for (int i = 0; i < kMessages / kThreads; ++i)
                    SendMessage("Receiver", "OnNative", text.c_str());
            });
        for (std::thread& sender : senders)
            sender.join();
        // Runs after every sender has joined, so the whole batch is queued before the drain
        // begins.
        ProcessSendMessageQueue(GetNativeMessageQueue());
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_DeliveredDirectlyOnTheMainThread(benchmark::State& state)
{
    StartEngineWithReceiver();
    const std::string text = "a message of moderate length";
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
        {
            // Looked up again for each message, and the string made anew, because the queued path
            // starts from a name and raw text too.
            Transform* found = Transform::FindByScenePath("Receiver");
            managed::Ref<managed::String> message = CreateScriptingStringWithLength(text.data(), text.size());
            SendScriptMessage(*found->GetGameObjectPtr(), "OnNative", message.Get());
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(BM_SentFromFourThreadsDeliveredInOneDrain)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DeliveredDirectlyOnTheMainThread)->Unit(benchmark::kMillisecond)->Repetitions(5);
}  // namespace

BENCHMARK_MAIN();
