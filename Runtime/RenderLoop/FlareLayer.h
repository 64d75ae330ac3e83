#pragma once
// FlareLayer (class 124): a camera's game object with an enabled one draws flares.
#include "Runtime/Objects/Behaviour.h"

class FlareLayer : public Behaviour
{
public:
    static constexpr int kClassID = kFlareLayerClassID;

    explicit FlareLayer(MemoryLabel label);
    int GetClassIDVirtual() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
};

void RegisterFlareLayerClass();
