#pragma once
// The request object script code would hold while a bundle is made: it names
// the bundle by instance ID and carries whether the compatibility checks run.
// Nothing in the player creates one yet; its two script calls work on any.

#include <cstdint>

#include "Runtime/Assets/AsyncOperation.h"

namespace managed
{
class Object;
}

class AssetBundleCreateRequest : public AsyncOperation
{
public:
    AssetBundleCreateRequest(int32_t bundleInstanceID, bool checkCompatibility)
        : m_BundleInstanceID(bundleInstanceID), m_CheckCompatibility(checkCompatibility)
    {
    }

    bool IsComplete() const override { return true; }
    float GetProgressFraction() const override { return 1.0f; }

    int32_t GetBundleInstanceID() const { return m_BundleInstanceID; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility; }

    // "ZelvoEngine.AssetBundleCreateRequest::get_assetBundle()": the bundle
    // (loaded when needed) as script code sees it; null when there is none.
    managed::Object* GetAssetBundleWrapper() const;
    // "ZelvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()".
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }

private:
    int32_t m_BundleInstanceID;
    bool m_CheckCompatibility;
};
