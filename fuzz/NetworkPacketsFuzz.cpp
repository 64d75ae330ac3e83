// Feeds arbitrary packets to a server manager (relaying through a proxy) and to a client manager,
// each with one network view, one buffered RPC and one registered prefab. The first byte picks the
// manager (bit 0) and whether the packet comes from the peer the manager trusts, from a stranger
// (bit 1) or from the server's proxy (bit 2); the second picks the
// identifier (the manager's messages 127 to 136, the master-server messages 200 to 202, the tester's
// 253, 254 and 108, or an RPC call by one of the internal names); the rest is the packet's body.
// Any crash or sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"

namespace
{
const uint8_t kIdentifiers[] = {127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 200, 201, 202, 253, 254, 108};
const char* const kRPCNames[] = {kNetworkInstantiateRPC, kReceiveViewIDBatchRPC, kRequestViewIDBatchRPC,
                                 kNetworkDestroyRPC, "Hit"};
constexpr size_t kIdentifierCount = sizeof(kIdentifiers) / sizeof(kIdentifiers[0]);
constexpr size_t kRPCNameCount = sizeof(kRPCNames) / sizeof(kRPCNames[0]);

int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Side
{
    NetworkManager* manager = nullptr;
    peer::SystemAddress trusted;
};

void AddViewAndPrefab(NetworkManager& manager, const NetworkViewID& viewID)
{
    GameObject& box = CreateGameObjectWithComponents("Box", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(box.QueryComponentDerivedFrom(kNetworkViewClassID));
    view->SetObserved(box.QueryTransform());
    view->AssignViewID(viewID);
    GUID asset;
    asset.data[0] = 1;
    manager.RegisterNetworkPrefab(asset, box);
    manager.RegisterScriptRPC("Hit");
    manager.SetScriptRPCInvoker([](NetworkView&, const std::string&, peer::BitStream& arguments,
                                   const NetworkMessageInfo&) {
        int32_t value = 0;
        arguments.ReadInt32(value);
    });
}

void Inject(NetworkManager& manager, const peer::BitStream& packet, const peer::SystemAddress& from)
{
    manager.GetPeer().InjectPacket(packet, from, peer::PeerGuid{77});
    manager.NetworkUpdate();
}

Side g_Sides[2];

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    RegisterMasterServerInterfaceClass();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();

    // The server, with one player that introduced itself.
    NetworkManager& server = *static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
    SetManagerInContext(ManagerContext::kNetworkManager, &server);
    server.SetProxy(true, peer::SystemAddress("127.0.0.1", 12), "");
    server.InitializeServer(4, 0, "127.0.0.1");
    const peer::SystemAddress client("127.0.0.1", 9);
    peer::BitStream init;
    init.WriteUInt8(kClientInitMessage);
    init.WriteInt32(kNetworkProtocolVersion);
    Inject(server, init, client);
    AddViewAndPrefab(server, NetworkViewID::Allocated(1));
    peer::BitStream arguments;
    if (NetworkView* view = server.FindView(NetworkViewID::Allocated(1)))
        server.SendScriptRPC("Hit", *view, 4, arguments);
    g_Sides[0] = Side{&server, client};

    // The client, assigned by the server it connects to (which never answers on the wire).
    NetworkManager& clientManager = *static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
    clientManager.Connect("127.0.0.1", 10, "");
    const peer::SystemAddress serverAddress("127.0.0.1", 10);
    peer::BitStream assignment;
    assignment.WriteUInt8(kPlayerAssignmentMessage);
    for (int32_t value : {1, 0, 1})
        assignment.WriteInt32(value);
    assignment.WriteUInt32(50);
    assignment.WriteUInt32(1);
    assignment.WriteUInt32(1);
    Inject(clientManager, assignment, serverAddress);
    // The client's view joins the client's lists.
    SetManagerInContext(ManagerContext::kNetworkManager, &clientManager);
    AddViewAndPrefab(clientManager, NetworkViewID::Scene(0, 1));
    SetManagerInContext(ManagerContext::kNetworkManager, &server);
    g_Sides[1] = Side{&clientManager, serverAddress};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size < 2)
        return 0;
    const Side& side = g_Sides[data[0] & 1];
    const peer::SystemAddress from = (data[0] & 2) != 0   ? peer::SystemAddress("127.0.0.1", 11)
                                     : (data[0] & 4) != 0 ? peer::SystemAddress("127.0.0.1", 12)
                                                          : side.trusted;
    const size_t choice = data[1] % (kIdentifierCount + kRPCNameCount);
    peer::BitStream packet;
    if (choice < kIdentifierCount)
    {
        packet.WriteUInt8(kIdentifiers[choice]);
        packet.WriteBytes(data + 2, size - 2);
    }
    else
    {
        peer::BitStream parameters;
        parameters.WriteBytes(data + 2, size - 2);
        peer::Peer::WriteRPCPacket(packet, kRPCNames[choice - kIdentifierCount], &parameters, nullptr);
    }
    Inject(*side.manager, packet, from);
    return 0;
}
