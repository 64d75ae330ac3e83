/*
 * Hands out a video's frames one at a time, each as a sample with its picture and time. The output
 * holds the position and the decoder, while the reader it points back to holds the time range, the
 * source and the status that gates every copy. An output has to be added before StartReading, and
 * the status then moves from reading to completed, failed or cancelled. Scripted frames and
 * decoded ones take separate paths but follow the same rules for the range and the end.
 */
#include "Platform/Video/AssetReader.h"

#include <cstring>

namespace video
{
SampleBufferRef AssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // The pointer is null before the output is added and again once the reader is destroyed, so an
    // output that outlives its reader hands out nothing.
    if (m_Reader == nullptr || m_Reader->m_Status != AssetReader::kStatusReading)
        return nullptr;
    if (m_Reader->m_Frames == nullptr && m_Reader->m_Asset->HasVideoFrames())
        return DecodeNextSample();
    return CopyScriptedSample();
}

SampleBufferRef AssetReaderTrackOutput::DecodeNextSample()
{
    if (m_Decoder == nullptr)
        m_Decoder = std::make_unique<media::VideoFrameDecoder>(m_Reader->m_Asset->GetMovie());
    const media::VideoTrack& track = m_Decoder->Track();
    const auto timeOf = [&](size_t frame) { return MakeTime(m_Decoder->FrameTime(frame), int32_t(track.timescale)); };
    // Frames before the start are skipped by time alone, without being decoded. On later calls
    // m_Next is already past them and the loop ends at once.
    while (m_Next < m_Decoder->FrameCount() && timeOf(m_Next) < m_Reader->m_Start)
        ++m_Next;
    if (m_Next >= m_Decoder->FrameCount() || !m_Reader->InRange(timeOf(m_Next)))
    {
        m_Reader->m_Status = AssetReader::kStatusCompleted;
        return nullptr;
    }
    const size_t frame = m_Next++;
    if (!m_Decoder->Decode(frame))
    {
        m_Reader->m_Status = AssetReader::kStatusFailed;
        m_Reader->m_Error = MediaError{m_Decoder->GetFailure()};
        return nullptr;
    }
    const media::DecodedPicture& picture = m_Decoder->Picture();
    // The decoder's planes as they are: the video sampling converts them on the GPU.
    ImageBufferRef image = ImageBuffer::CreateI420(picture.width, picture.height, track.colour);
    if (image == nullptr)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane)
    {
        // The two chroma planes share the second stride. Rows are copied one by one because the
        // decoder's stride may differ from the plane's width, while the image's rows lie width
        // bytes apart.
        const int stride = picture.strides[plane == 0 ? 0 : 1], width = image->GetPlaneWidth(plane);
        for (int y = 0; y < image->GetPlaneHeight(plane); ++y)
            std::memcpy(image->GetPlane(plane) + size_t(y) * size_t(width),
                        picture.planes[plane] + std::ptrdiff_t(y) * stride, size_t(width));
    }
    ++m_Copied;
    auto sample = std::make_shared<SampleBuffer>();
    sample->imageBuffer = std::move(image);
    sample->presentationTime = timeOf(frame);
    return sample;
}

SampleBufferRef AssetReaderTrackOutput::CopyScriptedSample()
{
    // Stands in when there is no script, so a reader with neither scripted nor movie frames
    // completes on its first copy.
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
    // The output is shared with the caller and may live on, so its raw pointer back must not be
    // left dangling.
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
    // A reader takes one output, and an output stays bound to its reader until that reader is
    // destroyed.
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
        // A second call during reading also ends that reading: the status becomes failed, and the
        // output hands out nothing more.
        m_Status = kStatusFailed;
        m_Error = MediaError{"The reader has no output to read into, or it read before."};
        return false;
    }
    m_Status = kStatusReading;
    return true;
}

void AssetReader::CancelReading()
{
    // A reader that has completed or failed keeps that result.
    if (m_Status == kStatusReading || m_Status == kStatusUnknown)
        m_Status = kStatusCancelled;
}

bool AssetReader::InRange(const MediaTime& time) const
{
    // Only the end is tested here, since both callers have already skipped the frames before the
    // start.
    if (!m_Duration.IsValid())
        return true;
    // time - start < duration, exactly: every term over the three timescales.
    const __int128 elapsed = __int128(time.value) * m_Start.timescale - __int128(m_Start.value) * time.timescale;
    // The end itself is excluded. With start 1/2 and duration 1/1, time 5/4 gives elapsed 5*2 -
    // 1*4 = 6, and 6*1 < 1*4*2 = 8 is in range; time 3/2 gives 3*2 - 1*2 = 4, and 4*1 < 1*2*2 = 4
    // is not. The 128-bit type leaves room for products of a value and two timescales.
    return elapsed * m_Duration.timescale < __int128(m_Duration.value) * time.timescale * m_Start.timescale;
}
}  // namespace video
