// The server's state pass for 200 rigid bodies observed by network views, to 8 clients on
// 127.0.0.1 (value stream with references, delta compression, sends through our peer layer),
// timed beside its peer: the same packets (as many, as large) sent as raw ENet packets.
//
// The raw side sends the packets the manager sent in a pass learnt before the timing (as many, as
// large, to the same clients), with the reliability of the views' mode.
// - StatePassUnreliableAgainstRawEnet: views in mode 2 (every value every pass, unreliable): the
//   200 states uncompressed to each of the 8 clients.
// - StatePassReliableAgainstRawEnet: views in mode 1 (delta compressed, reliable) with 10 % of the
//   bodies moving each pass, so the manager sends only the states that changed, and so does the
//   raw side.
// Counters: the manager's and the raw side's time per pass, their ratio (aim: at most 2), the
// packets and bytes per pass to all clients of each side.
// - StatePassReliablePackingAloneAgainstRawEnet: the reliable pass's packing alone (no sends)
//   beside the raw sends: the floor under the manager's side beyond what the raw side does.

#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/PeerClock.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr int kBodies = 200;
constexpr int kClients = 8;
constexpr int kMovingEvery = 10;  // one body in ten moves each pass
constexpr uint64_t kPassMilliseconds = 70;
// Waits of 1 ms at most for a pass's packets still on their way to the clients.
constexpr int kDrainWaits = 3;

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterPhysicsClasses();
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    enet_initialize();
}

// The manager's side: a server with 200 bodies and 8 bare clients that drain what they get.
class ManagerSide
{
public:
    explicit ManagerSide(int mode)
    {
        StartEngine();
        m_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
        m_Server = static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
        SetManagerInContext(ManagerContext::kNetworkManager, m_Server);
        m_Server->UsePeerClock(m_Clock);
        m_Server->InitializeServer(kClients, 0, "127.0.0.1");
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& body = CreateGameObjectWithComponents("Body", {"Transform", "Rigidbody", "NetworkView"});
            static_cast<Transform*>(body.QueryTransform())->SetPosition(Vector3f(float(i), 1, 0));
            auto* view = static_cast<NetworkView*>(body.QueryComponentDerivedFrom(kNetworkViewClassID));
            view->SetObserved(body.QueryComponentDerivedFrom(kRigidbodyClassID));
            view->SetStateSynchronization(mode);
            view->AssignViewID(m_Server->AllocateViewID());
            m_Bodies.push_back(&body);
            m_Views.push_back(view);
        }
        const peer::SystemAddress server("127.0.0.1", m_Server->GetOwnPort());
        for (int i = 0; i < kClients; ++i)
        {
            m_ClientClocks.push_back(std::make_unique<peer::ManualPeerClock>());
            m_Clients.push_back(std::make_unique<peer::Peer>(*m_ClientClocks.back()));
            peer::Peer& client = *m_Clients.back();
            client.Startup(1, 0, "127.0.0.1");
            client.Connect("127.0.0.1", server.port, "", 0);
            bool accepted = false;
            for (int round = 0; round < 5000 && !accepted; ++round)
            {
                m_Server->NetworkUpdate();
                client.WaitForTraffic(1);
                while (peer::Packet* packet = client.Receive())
                {
                    accepted |= packet->data[0] == 14;
                    client.DeallocatePacket(packet);
                }
            }
            peer::BitStream init;
            init.WriteUInt8(kClientInitMessage);
            init.WriteInt32(kNetworkProtocolVersion);
            client.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, server, false);
            for (int round = 0; round < 5000 && m_Server->GetPlayers().size() < size_t(i + 1); ++round)
            {
                client.Flush();
                m_Server->GetPeer().WaitForTraffic(1);
                m_Server->NetworkUpdate();
            }
        }
        // The initial states go out in the first pass.
        Pass();
        Drain();
    }

    ~ManagerSide()
    {
        m_Clients.clear();
        for (GameObject* body : m_Bodies)
            DestroyGameObjectHierarchy(*body);
        m_Server->Disconnect(0, true);
        SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
        DestroySingleObject(m_Server);
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Physics);
    }

    void Pass()
    {
        Move();
        Send();
    }

    // One body in ten moves.
    void Move()
    {
        IPhysics& physics = *GetIPhysics();
        for (int i = m_Turn % kMovingEvery; i < kBodies; i += kMovingEvery)
        {
            Rigidbody& body = *static_cast<Rigidbody*>(m_Bodies[size_t(i)]->QueryComponentDerivedFrom(kRigidbodyClassID));
            RigidbodyState state;
            physics.GetBodyState(body, state);
            state.position.y += 0.01f;
            physics.SetBodyState(body, state);
        }
        ++m_Turn;
    }

    // One state pass, flushed onto the wire.
    void Send()
    {
        m_Clock.Advance(kPassMilliseconds);
        m_Server->NetworkUpdate();
        m_Server->GetPeer().Flush();
    }

    // What the pass spends packing: every view's state against what it last sent, into scratch
    // buffers (nothing sent, no view's record moved).
    void PackOnly()
    {
        for (NetworkView* view : m_Views)
        {
            m_ScratchRecord.clear();
            const std::vector<uint8_t>& sent = view->GetSentRecord();
            view->PackState(m_ScratchStream, &m_ScratchRecord, sent.empty() ? nullptr : &sent, kStateUpdateMessage);
        }
    }

    // The clients take what arrived, waiting a little for more; answers the packets' sizes. Learns
    // what a pass sends, before the timing.
    std::vector<uint32_t> Drain()
    {
        std::vector<uint32_t> sizes;
        for (int round = 0; round < 3; ++round)
        {
            Receive(sizes);
            m_Clients.front()->WaitForTraffic(1);
        }
        m_Server->NetworkUpdate();
        return sizes;
    }

    // The clients take a pass's `expected` packets, waiting only while some are still on their way
    // (on loopback they are there when the send returns), and their acknowledgements reach the server.
    void DrainPass(size_t expected)
    {
        std::vector<uint32_t>& sizes = m_Received;
        sizes.clear();
        Receive(sizes);
        for (int round = 0; sizes.size() < expected && round < kDrainWaits; ++round)
        {
            m_Clients.front()->WaitForTraffic(1);
            Receive(sizes);
        }
        m_Server->NetworkUpdate();
    }

private:
    void Receive(std::vector<uint32_t>& sizes)
    {
        for (auto& client : m_Clients)
            while (peer::Packet* packet = client->Receive())
            {
                sizes.push_back(packet->length);
                client->DeallocatePacket(packet);
            }
    }

    peer::ManualPeerClock m_Clock{100000};
    std::vector<uint32_t> m_Received;
    PhysicsManager* m_Physics = nullptr;
    NetworkManager* m_Server = nullptr;
    std::vector<GameObject*> m_Bodies;
    std::vector<NetworkView*> m_Views;
    peer::BitStream m_ScratchStream;
    std::vector<uint8_t> m_ScratchRecord;
    std::vector<std::unique_ptr<peer::ManualPeerClock>> m_ClientClocks;
    std::vector<std::unique_ptr<peer::Peer>> m_Clients;
    int m_Turn = 0;
};

// The raw side: an ENet host with 8 connected ENet clients; each pass sends packets of the given
// sizes, spread over the clients as the manager spreads them.
class RawSide
{
public:
    RawSide()
    {
        StartEngine();
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = 0;
        m_Server = enet_host_create(&address, kClients, 1, 0, 0);
        enet_socket_get_address(m_Server->socket, &address);
        for (int i = 0; i < kClients; ++i)
        {
            ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
            ENetAddress target = address;
            enet_host_connect(client, &target, 1, 0);
            m_Clients.push_back(client);
        }
        int connected = 0;
        for (int round = 0; round < 5000 && connected < kClients; ++round)
        {
            ENetEvent event;
            while (enet_host_service(m_Server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                {
                    m_Peers.push_back(event.peer);
                    ++connected;
                }
            for (ENetHost* client : m_Clients)
                while (enet_host_service(client, &event, 1) > 0)
                {
                }
        }
    }

    ~RawSide()
    {
        for (ENetHost* client : m_Clients)
            enet_host_destroy(client);
        enet_host_destroy(m_Server);
    }

    void Send(const std::vector<uint32_t>& sizes, bool reliable)
    {
        const std::vector<uint8_t> payload(*std::max_element(sizes.begin(), sizes.end()));
        for (size_t i = 0; i < sizes.size(); ++i)
        {
            ENetPacket* packet = enet_packet_create(payload.data(), sizes[i], reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            enet_peer_send(m_Peers[i % m_Peers.size()], 0, packet);
        }
        enet_host_flush(m_Server);
    }

    // The clients take the pass's `expected` packets, waiting only while some are still on their way,
    // and the server takes their acknowledgements.
    void Drain(size_t expected)
    {
        ENetEvent event;
        size_t received = 0;
        for (int round = 0; round <= kDrainWaits; ++round)
        {
            for (ENetHost* client : m_Clients)
                while (enet_host_service(client, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        ++received;
                        enet_packet_destroy(event.packet);
                    }
            if (received >= expected)
                break;
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(m_Clients.front()->socket, &condition, 1);
        }
        while (enet_host_service(m_Server, &event, 0) > 0)
        {
        }
    }

private:
    ENetHost* m_Server = nullptr;
    std::vector<ENetHost*> m_Clients;
    std::vector<ENetPeer*> m_Peers;
};

uint64_t Total(const std::vector<uint32_t>& sizes)
{
    uint64_t total = 0;
    for (uint32_t size : sizes)
        total += size;
    return total;
}

void RunAgainstRaw(benchmark::State& state, int mode)
{
    ManagerSide manager(mode);
    RawSide raw;
    // One pass to learn what a pass of the manager sends.
    manager.Pass();
    const std::vector<uint32_t> managerSizes = manager.Drain();
    if (managerSizes.empty())
    {
        state.SkipWithError("the manager sent nothing");
        return;
    }
    // The raw side sends the same payloads.
    const std::vector<uint32_t>& sizes = managerSizes;
    const bool reliable = mode == NetworkView::kSyncReliableDeltaCompressed;
    // Each side is timed alone, the receivers drained after it untimed; the order alternates so
    // that a shared machine's load weighs on both alike.
    using Clock = std::chrono::steady_clock;
    Clock::duration managerTime{}, rawTime{};
    bool managerFirst = true;
    auto timeManager = [&] {
        manager.Move();
        const Clock::time_point start = Clock::now();
        manager.Send();
        const Clock::duration spent = Clock::now() - start;
        managerTime += spent;
        manager.DrainPass(managerSizes.size());
        return spent;
    };
    auto timeRaw = [&] {
        const Clock::time_point start = Clock::now();
        raw.Send(sizes, reliable);
        const Clock::duration spent = Clock::now() - start;
        rawTime += spent;
        raw.Drain(sizes.size());
        return spent;
    };
    for (auto _ : state)
    {
        const Clock::duration spent = managerFirst ? timeManager() + timeRaw() : timeRaw() + timeManager();
        managerFirst = !managerFirst;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double managerSeconds = std::chrono::duration<double>(managerTime).count() / runs;
    const double rawSeconds = std::chrono::duration<double>(rawTime).count() / runs;
    state.counters["manager_us"] = managerSeconds * 1e6;
    state.counters["raw_enet_us"] = rawSeconds * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? managerSeconds / rawSeconds : 0;
    state.counters["manager_packets_per_pass"] = double(managerSizes.size());
    state.counters["manager_bytes_per_pass"] = double(Total(managerSizes));
    state.counters["raw_packets_per_pass"] = double(sizes.size());
    state.counters["raw_bytes_per_pass"] = double(Total(sizes));
}

void StatePassUnreliableAgainstRawEnet(benchmark::State& state)
{
    RunAgainstRaw(state, NetworkView::kSyncUnreliable);
}

void StatePassReliableAgainstRawEnet(benchmark::State& state)
{
    RunAgainstRaw(state, NetworkView::kSyncReliableDeltaCompressed);
}

// The floor under the reliable row: the manager's pass without its sends, every view packed as
// the pass packs it (after the raw receivers' drain, as a pass follows a drain), against the raw
// sends alone.
void StatePassReliablePackingAloneAgainstRawEnet(benchmark::State& state)
{
    ManagerSide manager(NetworkView::kSyncReliableDeltaCompressed);
    RawSide raw;
    manager.Pass();
    const std::vector<uint32_t> sizes = manager.Drain();
    if (sizes.empty())
    {
        state.SkipWithError("the manager sent nothing");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration packingTime{}, rawTime{};
    for (auto _ : state)
    {
        manager.Move();
        Clock::time_point start = Clock::now();
        manager.PackOnly();
        const Clock::duration packing = Clock::now() - start;
        packingTime += packing;
        start = Clock::now();
        raw.Send(sizes, true);
        const Clock::duration sending = Clock::now() - start;
        rawTime += sending;
        raw.Drain(sizes.size());
        state.SetIterationTime(std::chrono::duration<double>(packing + sending).count());
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double packingSeconds = std::chrono::duration<double>(packingTime).count() / runs;
    const double rawSeconds = std::chrono::duration<double>(rawTime).count() / runs;
    state.counters["packing_us"] = packingSeconds * 1e6;
    state.counters["raw_enet_us"] = rawSeconds * 1e6;
    state.counters["packing_ratio"] = rawSeconds > 0 ? packingSeconds / rawSeconds : 0;
}

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(StatePassUnreliableAgainstRawEnet)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(StatePassReliableAgainstRawEnet)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(StatePassReliablePackingAloneAgainstRawEnet)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
}  // namespace

BENCHMARK_MAIN();
