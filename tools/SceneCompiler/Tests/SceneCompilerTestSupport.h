#pragma once
// Shared set-up of the scene compiler tests: every engine class this program
// links, plus SceneTestAsset, a stored class with one field of each kind that
// descriptions can give (plain values, text, lists, records, bytes, a reference).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/Object.h"

enum
{
    // Unused by the engine's classes.
    kSceneTestAssetClassID = 10,
};

struct SceneTestPoint
{
    float x = 0.0f;
    float y = 0.0f;
    std::string tag;
};

class SceneTestAsset : public Object
{
public:
    static constexpr int kClassID = kSceneTestAssetClassID;

    explicit SceneTestAsset(MemoryLabel label) : Object(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t m_Number = 7;
    float m_Ratio = 0.5f;
    bool m_Flag = true;
    int64_t m_Big = -3;
    uint16_t m_Small = 9;
    std::string m_Label = "start";
    std::vector<float> m_Values = {1.0f, 2.0f};
    std::vector<SceneTestPoint> m_Points;
    std::vector<uint8_t> m_Bytes;
    int32_t m_Target = 0;
};

namespace scenecompilertest
{
// Registers the classes and runs their register and init callbacks, once per process.
void StartSceneClasses();
// Deletes every object in the object table.
void DeleteAllObjects();
}  // namespace scenecompilertest
