// A contraption from arbitrary dataset units over a small set of part kinds: each unit places a part
// (kind, cell far outside the build area or not, rotation, side masks and joint strength outside
// their tables), then the bytes left edit, turn, shift and validate the layout, prepare it for a
// run, step the physics, break joints at random and let the groups follow; the last bytes may put
// the edge decoration on the machine and edit it again. Bad values must give
// the contraption's own answers with bounded work: no crash, no endless loop, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Contraption/EdgeDecoration.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Joint.h"
#include "TestSupport/GameMachine/GameMachine.h"

namespace
{
using managed::Ref;

// A count byte asks for at most 255 * 4 = 1020 units, so this cap only bites for count bytes 251
// to 255.
constexpr size_t kMaxParts = 1000;
constexpr int kMaxSteps = 30;

// Past its end the reader yields zeros instead of failing, so a short input still runs every
// stage. Loops whose length the input chooses ask Empty() to stop early.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Sign-extends one byte to -128..127, so 0xFF reads as -1 and negative values are as easy to
    // reach as positive ones.
    int32_t Small() { return static_cast<int8_t>(Byte()); }
    int32_t Wide() { return static_cast<int32_t>(Byte() | (Byte() << 8) | (Byte() << 16) | (Byte() << 24)); }
};

// Takes eleven bytes in a fixed order; adding or moving a read shifts the meaning of everything
// after it in saved inputs. The new part belongs to no contraption yet, so the caller has to place
// it or destroy it.
Ref<Game::PartBase> MakePart(Reader& in)
{
    const uint8_t choice = in.Byte();
    // The choice byte serves twice: bit 7 is the flag here and the whole byte modulo 6 picks the
    // class. 0x83 is 131, and 131 % 6 = 5 gives a plain PartBase with the flag set.
    Ref<ZelvoEngine::GameObject> object = gamemachine::MakeObject("Part", (choice & 0x80) != 0);
    Ref<Game::PartBase> part;
    switch (choice % 6)
    {
    case 0: part = object->AddComponent<Game::PlainPartA>(); break;
    case 1: part = object->AddComponent<Game::EnginePart>(); break;
    case 2: part = object->AddComponent<Game::SwitchPart>(); break;
    case 3: part = object->AddComponent<Game::HolderPart>(); break;
    case 4: part = object->AddComponent<Game::RollingSoundPart>(); break;
    default: part = object->AddComponent<Game::PartBase>(); break;
    }
    part->kind = in.Small();
    // The remainder keeps the sign, so both masks range over -11..11; a byte of 0x80 is -128 and
    // gives -8.
    part->sideMaskA = in.Small() % 12;
    part->sideMaskB = in.Small() % 12;
    part->connectionType = in.Small() % 4;
    part->jointStrength = in.Small();
    part->autoAlignMode = in.Byte() % 4;
    part->fineRotation = (in.Byte() & 1) != 0;
    part->power = static_cast<float>(in.Small());
    part->weight = static_cast<float>(in.Small());
    part->isFixed = (in.Byte() & 1) != 0;
    return part;
}
}  // namespace

// The engine is started once and kept for later inputs, so each run must destroy the objects it
// makes and reset the SceneRefs entries it sets, or one input would influence the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gamemachine::StartGameMachineOnce();
    Reader in{data, size};
    Ref<ZelvoEngine::GameObject> directorObject = gamemachine::MakeObject("Director", false);
    Ref<Game::GameplayDirector> director = directorObject->AddComponent<Game::GameplayDirector>();
    director->gameState = 6;
    // The columns run from -5 to 5 while near cells below span -7..7, so even a unit without the
    // far bit can miss the grid: a byte of 7 gives x = 7.
    director->gridMinX = -5;
    director->gridMaxX = 5;
    director->gridRowCount = 8;
    director->partRuleFlag = (in.Byte() & 1) != 0;
    Game::SceneRefs::gameplayDirector = director;
    Ref<Game::Contraption> machine = gamemachine::MakeContraption();
    Ref<ZelvoEngine::GameObject> ground = gamemachine::MakeGround(40, -3);

    // Units: a count, then one unit each.
    const size_t units = in.Byte() * 4u;
    for (size_t i = 0; i < units && i < kMaxParts && !in.Empty(); ++i)
    {
        Ref<Game::PartBase> part = MakePart(in);
        const bool far = (in.Byte() & 1) != 0;
        const int32_t x = far ? in.Wide() : in.Small() % 8;
        const int32_t y = far ? in.Wide() : in.Small() % 8;
        const int32_t rotation = in.Small();
        // A refused part never joins the machine, so it is destroyed here. The placement and flip
        // bytes are then left unread, and the next unit starts at them.
        if (!machine->CanPlaceAt(x, y, part))
        {
            gamemachine::DestroyNow(part->get_gameObject());
            continue;
        }
        // PlacePartAt hands back the part it pushed out of the cell, if there was one. The
        // machine's clean-up at the end would not find it, so it is destroyed at once.
        if (Ref<Game::PartBase> displaced = machine->PlacePartAt(x, y, part, (in.Byte() & 1) != 0))
            gamemachine::DestroyNow(displaced->get_gameObject());
        // The rotation is passed as read, from -128 to 127, without reduction to a valid step;
        // SetRotation has to cope with it.
        part->SetRotation(rotation);
        if (in.Byte() & 1)
            part->SetFlipped(true);
    }

    // Edits.
    for (int edit = 0; edit < 64 && !in.Empty(); ++edit)
    {
        // Each edit uses three bytes, x, y and the operation, so 64 edits consume at most 192
        // bytes.
        const int32_t x = in.Small() % 8;
        const int32_t y = in.Small() % 8;
        switch (in.Byte() % 6)
        {
        case 0:
            if (Ref<Game::PartBase> removed = machine->RemovePartAt(x, y))
                gamemachine::DestroyNow(removed->get_gameObject());
            break;
        case 1:
            if (Ref<Game::PartBase> part = machine->GetPartAt(x, y))
                machine->TurnPart(part);
            break;
        // Here x and y are an offset for the whole layout rather than a cell, and the shift is
        // made only when CanShiftParts agrees.
        case 2:
            if (machine->CanShiftParts(x, y))
                machine->ShiftParts(x, y);
            break;
        case 3: machine->CheckAllOrientations(); break;
        case 4:
            if (Ref<Game::PartBase> part = machine->GetPartAt(x, y))
                machine->AutoAlign(part);
            break;
        default: machine->IsValid(); break;
        }
    }
    // The verdict is ignored on purpose of coverage: a layout that fails validation is still
    // prepared and run.
    machine->IsValid();

    machine->PrepareForRun();
    // The step count does not depend on the input left. Once the bytes run out, the action reads
    // as 0, so each remaining step breaks the joint at index 0, if it still exists.
    for (int step = 0; step < kMaxSteps; ++step)
    {
        const uint8_t action = in.Byte();
        if ((action & 7) == 0 && machine->joints->get_Count() > 0)
        {
            // The count test above keeps the modulo from dividing by zero. A record can outlive
            // its joint, hence the test of record->joint before destroying it.
            Ref<Game::PartJoint> record = machine->joints->get_Item(in.Byte() % machine->joints->get_Count());
            if (record->joint)
            {
                ZelvoEngine::Object::DestroyImmediate(record->joint.Get());
                // The joint was destroyed directly rather than broken by force, so its first part
                // is told by hand.
                if (record->partA)
                    record->partA->OnJointBreak(0);
            }
        }
        if ((action & 7) == 1)
            machine->PressButton(in.Small(), in.Small());
        if ((action & 7) == 2)
            machine->UpdateConnectivity();
        gamemachine::UpdateGame(*machine);
        gamemachine::StepPhysics();
        machine->GetViewBounds();
    }
    machine->ToggleEngines();
    machine->SwitchOffPowered();

    // Read last, so that inputs made before it keep their meaning.
    if (in.Byte() & 1)
    {
        // Made by the first input that gets here and reused by later ones, so the registry and its
        // prefab are not built again per run.
        static Ref<Game::GameDataRegistry> s_Data = [] {
            Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
                ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
            data->edgePiecePrefab = gamemachine::MakeObject("EdgePiece", false);
            return data;
        }();
        // Set before the decoration is added and cleared after its removal, so inputs that skip
        // this branch run without game data.
        Game::SceneRefs::gameData = s_Data;
        machine->AddEdgeDecoration();
        for (int edit = 0; edit < 16 && !in.Empty(); ++edit)
        {
            // Unlike the earlier edits, nothing is reduced here: cells and the new mask take any
            // value from -128 to 127.
            const int32_t x = in.Small();
            const int32_t y = in.Small();
            if (Ref<Game::PartBase> part = machine->GetPartAt(x, y))
                part->sideMaskA = in.Small();
            if (Ref<Game::PartBase> removed = in.Byte() & 1 ? machine->RemovePartAt(x, y) : nullptr)
                gamemachine::DestroyNow(removed->get_gameObject());
            // Rebuilt after every edit, even one that hit an empty cell, so repeated rebuilding of
            // an unchanged machine is covered too.
            machine->RebuildEdgeDecoration();
        }
        if (Ref<Game::EdgeDecoration> decoration = machine->GetComponent<Game::EdgeDecoration>())
        {
            decoration->AnyPartHasMask(machine);
            decoration->RemoveAll(machine);
        }
        Game::SceneRefs::gameData = nullptr;
    }

    // Parts still listed after DestroyAllParts are destroyed one by one, skipping null entries.
    // This has to come before the machine's own object goes, as the list is reached through the
    // machine.
    machine->DestroyAllParts();
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        if (Ref<Game::PartBase> part = machine->parts->get_Item(i))
            gamemachine::DestroyNow(part->get_gameObject());
    gamemachine::DestroyNow(machine->get_gameObject());
    gamemachine::DestroyNow(ground);
    gamemachine::DestroyNow(directorObject);
    Game::SceneRefs::gameplayDirector = nullptr;
    return 0;
}
