#include "Platform/Video/AssetReader.h"

namespace video
{
SampleBufferRef AssetReaderTrackOutput::CopyNextSampleBuffer()
{
    if (m_Reader == nullptr || m_Reader->m_Status != AssetReader::kStatusReading)
        return nullptr;
    static const std::vector<ScriptedFrame> kNone;
    const std::vector<ScriptedFrame>& frames = m_Reader->m_Frames != nullptr ? m_Reader->m_Frames->frames : kNone;
    while (m_Next < frames.size() && frames[m_Next].time < m_Reader->m_Start)
        ++m_Next;
    if (m_Next >= frames.size() || !m_Reader->InRange(frames[m_Next].time))
    {
        m_Reader->m_Status = AssetReader::kStatusCompleted;
        return nullptr;
    }
    const ScriptedFrame& frame = frames[m_Next++];
    ++m_Copied;
    auto sample = std::make_shared<SampleBuffer>();
    sample->imageBuffer = ImageOfFrame(frame);
    sample->presentationTime = frame.time;
    return sample;
}

std::unique_ptr<AssetReader> AssetReader::Make(std::shared_ptr<const media::URLAsset> asset, MediaError* error)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<const ScriptedAsset> frames = FindScriptedAsset(asset->GetURL());
    if (frames != nullptr && frames->readerFails)
    {
        if (error != nullptr)
            *error = frames->readerError;
        return nullptr;
    }
    return std::unique_ptr<AssetReader>(new AssetReader(std::move(asset), std::move(frames)));
}

AssetReader::~AssetReader()
{
    if (m_Output != nullptr)
        m_Output->m_Reader = nullptr;
}

void AssetReader::SetTimeRange(MediaTime start, MediaTime duration)
{
    m_Start = start.IsValid() ? start : ZeroTime();
    m_Duration = duration;
}

bool AssetReader::CanAddOutput(const AssetReaderTrackOutput* output) const
{
    return output != nullptr && m_Output == nullptr && output->m_Reader == nullptr && m_Status == kStatusUnknown &&
           output->GetTrack().mediaType == media::kMediaTypeVideo &&
           !m_Asset->GetTracks(media::kMediaTypeVideo).empty();
}

void AssetReader::AddOutput(std::shared_ptr<AssetReaderTrackOutput> output)
{
    if (!CanAddOutput(output.get()))
        return;
    m_Output = std::move(output);
    m_Output->m_Reader = this;
}

bool AssetReader::StartReading()
{
    if (m_Status != kStatusUnknown || m_Output == nullptr)
    {
        m_Status = kStatusFailed;
        m_Error = MediaError{"The reader has no output to read into, or it read before."};
        return false;
    }
    m_Status = kStatusReading;
    return true;
}

void AssetReader::CancelReading()
{
    if (m_Status == kStatusReading || m_Status == kStatusUnknown)
        m_Status = kStatusCancelled;
}

bool AssetReader::InRange(const MediaTime& time) const
{
    if (!m_Duration.IsValid())
        return true;
    // time - start < duration, exactly: every term over the three timescales.
    const __int128 elapsed = __int128(time.value) * m_Start.timescale - __int128(m_Start.value) * time.timescale;
    return elapsed * m_Duration.timescale < __int128(m_Duration.value) * time.timescale * m_Start.timescale;
}
}  // namespace video
