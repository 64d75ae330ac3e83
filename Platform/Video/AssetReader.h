#pragma once
// Reads an asset's decoded frames a second time, apart from any player: a track output of its
// video track hands out, in time order from the start of the reader's time range, the frames
// registered for the asset's URL (ScriptedAssets.h), else the frames of the asset's movie decoded
// one by one (as their planes, which the video sampling converts on the GPU), until the range or
// the frames end (the reader has then completed).
// A frame that cannot be decoded fails the reader. Making a reader fails as the script says.
// Main thread.

#include <memory>

#include "Platform/Media/VideoFrameDecoder.h"

#include "Platform/Media/URLAsset.h"
#include "Platform/Video/MediaTime.h"
#include "Platform/Video/SampleBuffer.h"
#include "Platform/Video/ScriptedAssets.h"

namespace video
{
class AssetReader;

class AssetReaderTrackOutput
{
public:
    explicit AssetReaderTrackOutput(const media::AssetTrack& track) : m_Track(track) {}
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopies = copies; }
    bool GetAlwaysCopiesSampleData() const { return m_AlwaysCopies; }
    const media::AssetTrack& GetTrack() const { return m_Track; }
    // The next frame while its reader reads; null at the end (the reader completes) or outside
    // reading.
    SampleBufferRef CopyNextSampleBuffer();
    // Samples handed out so far.
    int GetCopiedSampleCount() const { return m_Copied; }

private:
    friend class AssetReader;
    media::AssetTrack m_Track;
    bool m_AlwaysCopies = true;
    SampleBufferRef CopyScriptedSample();
    SampleBufferRef DecodeNextSample();

    AssetReader* m_Reader = nullptr;
    size_t m_Next = 0;
    int m_Copied = 0;
    // Decodes the movie's frames when no frames are scripted.
    std::unique_ptr<media::VideoFrameDecoder> m_Decoder;
};

class AssetReader
{
public:
    enum Status
    {
        kStatusUnknown = 0,
        kStatusReading = 1,
        kStatusCompleted = 2,
        kStatusFailed = 3,
        kStatusCancelled = 4,
    };

    // Null with the script's error in error (when given) where making a reader fails.
    static std::unique_ptr<AssetReader> Make(std::shared_ptr<const media::URLAsset> asset, MediaError* error);
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    // From start for duration (an invalid duration: to the end).
    void SetTimeRange(MediaTime start, MediaTime duration);
    // An output of a video track of this asset, not yet added, before reading starts.
    bool CanAddOutput(const AssetReaderTrackOutput* output) const;
    void AddOutput(std::shared_ptr<AssetReaderTrackOutput> output);
    // False when an output is missing or reading started before.
    bool StartReading();
    void CancelReading();
    Status GetStatus() const { return m_Status; }
    const MediaError& GetError() const { return m_Error; }

private:
    friend class AssetReaderTrackOutput;
    AssetReader(std::shared_ptr<const media::URLAsset> asset, std::shared_ptr<const ScriptedAsset> frames)
        : m_Asset(std::move(asset)), m_Frames(std::move(frames))
    {
    }
    bool InRange(const MediaTime& time) const;

    std::shared_ptr<const media::URLAsset> m_Asset;
    // Null when no frames are registered for the URL.
    std::shared_ptr<const ScriptedAsset> m_Frames;
    MediaTime m_Start = ZeroTime();
    MediaTime m_Duration;
    std::shared_ptr<AssetReaderTrackOutput> m_Output;
    Status m_Status = kStatusUnknown;
    MediaError m_Error;
};
}  // namespace video
