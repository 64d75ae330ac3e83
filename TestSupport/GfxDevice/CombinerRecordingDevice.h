#pragma once
// The recording device for fixed-function passes: the texture combiners they ask for are a token
// that the passes hold and hand back, never read.
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

class CombinerRecordingDevice : public RecordingGfxDevice
{
public:
    TextureCombiners* CreateTextureCombiners(int, const Tintforge::ParserTextureStage*, const Tintforge::PropertySheet*,
                                             bool, bool) override
    {
        return reinterpret_cast<TextureCombiners*>(&m_Token);
    }
    void DeleteTextureCombiners(TextureCombiners*& combiners) override { combiners = nullptr; }

private:
    char m_Token = 0;
};
