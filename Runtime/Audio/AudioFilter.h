#pragma once
// AudioFilter (class 181): the abstract base of the built-in filter components. Each puts one effect
// unit of the audio kit, of its class's type, into the signal of the source or listener on its game
// object; the unit is made when first needed, un-bypassed while the component is enabled and gets
// the component's parameters at every Apply.

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

class AudioFilter : public Behaviour
{
public:
    static constexpr int kClassID = kAudioFilterClassID;

    AudioFilter(MemoryLabel label, int effectType) : Behaviour(label), m_EffectType(effectType) {}
    ~AudioFilter() override;
    int GetClassIDVirtual() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Makes the unit when missing, applies the parameters and un-bypasses it.
    void AddToManager() override;
    // Bypasses the unit.
    void RemoveFromManager() override;
    // The parameters onto the unit, when there is one.
    void Update() override { Apply(); }

    // The unit, made (bypassed while the component is disabled) when missing; 0 without a kit.
    audiokit::DSP GetUnit();
    audiokit::DSP GetUnitIfMade() const { return m_Unit; }
    void ReleaseUnit();
    virtual void Apply() = 0;

protected:
    void SetParameter(int index, float value);

private:
    int m_EffectType;
    audiokit::DSP m_Unit = 0;
};

// The stored form of a built-in filter: the behaviour's fields, then the class's own
// (Derived::TransferFields), under the class's name and stored version.
template <class Derived>
class BuiltInAudioFilter : public AudioFilter
{
public:
    using AudioFilter::AudioFilter;
    int GetClassIDVirtual() const override { return Derived::kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override { TransferAll(transfer); }
    void TransferRead(BinaryReadTransfer& transfer) override { TransferAll(transfer); }
    void TransferTypeTree(TypeTreeTransfer& transfer) override
    {
        transfer.BeginTransfer("Base", Derived::kClassName, this, kNoFieldFlags);
        transfer.SetVersion(Derived::kStoredVersion);
        TransferAll(transfer);
        transfer.EndTransfer();
    }

private:
    template <class TransferFunction>
    void TransferAll(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        static_cast<Derived*>(this)->TransferFields(transfer);
    }
};

void RegisterAudioFilterClasses();
