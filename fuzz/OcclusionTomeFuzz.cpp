// Loads a tome from arbitrary bytes and runs every query on what loads: portal
// walks from each cell's centre with gates half closed, box tests, light
// filtering and the shadow culler, all within small caller capacities.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Occlusion/OcclusionQuery.h"
#include "Platform/Occlusion/Tome.h"

namespace
{
// Looking along +z from the position: a 90-degree frustum from 0.1 to 1000, column-major.
occlusion::Camera CameraAt(const float position[3])
{
    occlusion::Camera camera;
    const float n = 0.1f, f = 1000.0f;
    // Clip w takes view z, and depth runs from -1 at the near plane to 1 at the far one: z = 0.1
    // gives about -0.1 over w = 0.1, and z = 1000 gives about 1000 over 1000.
    const float m[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (n - f), 1, 0, 0, 2 * f * n / (n - f), 0};
    for (int i = 0; i < 16; ++i)
        camera.worldToClip[i] = m[i];
    // Translate by −position: the last column gains −M · position.
    for (int row = 0; row < 4; ++row)
        camera.worldToClip[12 + row] -= m[row] * position[0] + m[row + 4] * position[1] + m[row + 8] * position[2];
    for (int axis = 0; axis < 3; ++axis)
        camera.position[axis] = position[axis];
    return camera;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<occlusion::Tome> tome(occlusion::Tome::Load(data, size));
    if (tome == nullptr || tome->GetStatus() != occlusion::kTomeUsable)
        return 0;
    // Both static buffers serve the next input too, so the objects created over them must be
    // destroyed before the function returns.
    alignas(16) static uint8_t queryStorage[occlusion::kQueryStorageSize];
    alignas(16) static uint8_t cullerStorage[occlusion::kShadowCullerStorageSize];
    occlusion::Query* query = occlusion::Query::Create(queryStorage, sizeof queryStorage, tome.get());
    if (query == nullptr)
        return 0;
    // Half the gates plus one get a state: 10 gates give the six bytes 0 1 0 1 0 1, fewer than
    // there are gates, while a tome without gates still passes one byte.
    std::vector<uint8_t> gates(static_cast<size_t>(tome->GetGateCount()) / 2 + 1);
    for (size_t i = 0; i < gates.size(); ++i)
        gates[i] = static_cast<uint8_t>(i & 1);
    query->SetGateStates(gates.data(), gates.size());

    int32_t objects[4];
    int32_t cells[4];
    occlusion::Visibility visibility(objects, 4, cells, 4);
    const int cellCount = tome->GetCellCount() < 8 ? tome->GetCellCount() : 8;
    // Pass -1 looks from the origin, so a tome without cells still gets one walk; at most eight
    // cells follow.
    for (int cell = -1; cell < cellCount; ++cell)
    {
        float position[3] = {0, 0, 0};
        if (cell >= 0)
            for (int axis = 0; axis < 3; ++axis)
                position[axis] = 0.5f * (tome->GetCell(cell).box.minimum[axis] + tome->GetCell(cell).box.maximum[axis]);
        query->QueryPortalVisibility(2, visibility, CameraAt(position));
        // Each array holds four entries, so a higher count would claim entries that do not exist.
        if (visibility.GetObjectCount() > 4 || visibility.GetCellCount() > 4)
            __builtin_trap();
        for (int object = 0; object < tome->GetObjectCount() && object < 16; ++object)
            visibility.IsBoxVisible(tome->GetObject(object).box);
        occlusion::Sphere spheres[2];
        spheres[1].radius = 3;
        int32_t lights[2] = {0, 1};
        int32_t lightCount = 2;
        query->FilterLights(lights, lightCount, spheres);
    }

    occlusion::ShadowCuller* culler =
        occlusion::ShadowCuller::Create(cullerStorage, sizeof cullerStorage, tome.get(), 3);
    int32_t casters[4];
    int32_t count = 0;
    culler->StaticCasters(casters, 4, count);
    culler->DynamicCasters(casters, 4, count, 3);
    // The dynamic pass gets 3 as its last argument, so the count is held to 3 although the array
    // has room for 4.
    if (count > 3)
        __builtin_trap();
    // Both objects were created from the raw tome pointer, so they go before the unique_ptr frees
    // the tome at return.
    occlusion::ShadowCuller::Destroy(culler);
    occlusion::Query::Destroy(query);
    return 0;
}
