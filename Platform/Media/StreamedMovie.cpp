#include "Platform/Media/StreamedMovie.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/Media/FileBoxes.h"
#include "Platform/Media/IsoBoxes.h"

namespace media
{
namespace
{
// Whether the movie box has all arrived ahead of the media data, by the top-level boxes' headers;
// false while that cannot be told yet, and for a file whose movie box comes after a box that has not
// all arrived (such a file is read once whole). `fragmented` tells whether the movie's samples come
// in movie fragments after it.
bool MovieHeaderArrived(const MediaSource& source, uint64_t arrived, bool& fragmented)
{
    fragmented = false;
    const std::vector<FileBox> boxes = ReadFileBoxes(source, arrived, BoxType("moov"));
    if (boxes.empty() || boxes.back().header.type != BoxType("moov"))
        return false;
    const FileBox& box = boxes.back();
    if (box.header.size > arrived - box.at)
        return false;
    std::vector<uint8_t> movie(size_t(box.header.size - box.header.headerSize));
    std::vector<IsoBox> children;
    fragmented = source.Read(box.at + box.header.headerSize, movie.size(), movie.data()) &&
                 ReadChildBoxes(movie, 0, movie.size(), children) && FindBox(children, BoxType("mvex")) != nullptr;
    return true;
}
}  // namespace

StreamedMovie::StreamedMovie(std::shared_ptr<ArrivingSource> source, std::shared_ptr<void> transfer)
    : m_Source(std::move(source)), m_Transfer(std::move(transfer))
{
    m_Source->SetChangeHandler([this]() { Changed(); });
}

StreamedMovie::~StreamedMovie()
{
    *m_Alive = false;
    m_Source->SetChangeHandler(nullptr);
    m_Transfer.reset();
}

int StreamedMovie::AddObserver(std::function<void()> observer)
{
    const int token = m_NextToken++;
    m_Observers[token] = std::move(observer);
    return token;
}

void StreamedMovie::RemoveObserver(int token) { m_Observers.erase(token); }

void StreamedMovie::Changed()
{
    const ArrivingSource::Progress progress = m_Source->GetProgress();
    m_Whole = progress.Whole();
    if (m_Failure.empty() && !progress.error.empty())
        m_Failure = progress.error;
    if (m_Stage == Stage::kWaitingForHeader)
        ReadHeader(progress);
    if (m_Stage == Stage::kReadable)
        FindPlayable(progress.arrived);
    const std::weak_ptr<bool> alive = m_Alive;
    std::vector<int> tokens;
    for (const auto& [token, observer] : m_Observers)
        tokens.push_back(token);
    for (const int token : tokens)
    {
        const auto found = m_Observers.find(token);
        if (found == m_Observers.end())
            continue;
        const std::function<void()> observer = found->second;
        observer();
        if (alive.expired())
            return;
    }
}

void StreamedMovie::ReadHeader(const ArrivingSource::Progress& progress)
{
    // A fragmented movie's samples come after its header: it is read once all of it is in.
    bool fragmented = false;
    const bool headerIn = progress.lengthDeclared && MovieHeaderArrived(*m_Source, progress.arrived, fragmented) && !fragmented;
    if (!headerIn && !progress.ended)
        return;
    if (!headerIn && !progress.Whole())
    {
        m_Stage = Stage::kFailed;
        return;
    }
    m_Movie = ReadMovieFile(m_Source);
    if (m_Movie == nullptr)
    {
        m_Stage = Stage::kFailed;
        m_Failure = "it holds no movie that can be read";
        return;
    }
    m_Stage = Stage::kReadable;
    if (const VideoTrack* video = m_Movie->video.get())
    {
        m_EarliestFrom.assign(video->samples.size() + 1, INT64_MAX);
        for (size_t i = video->samples.size(); i-- > 0;)
            m_EarliestFrom[i] = std::min(m_EarliestFrom[i + 1], video->samples[i].presentationTime);
    }
}

void StreamedMovie::FindPlayable(uint64_t arrived)
{
    const VideoTrack* video = m_Movie->video.get();
    if (video == nullptr)
    {
        m_Playable = m_Whole ? m_Movie->duration : 0.0;
        return;
    }
    // Samples past the file's end never come; the movie's timeline fails playback there.
    const size_t count = video->firstMissingSample;
    while (m_FirstAwaited < count)
    {
        const VideoSample& sample = video->samples[m_FirstAwaited];
        if (sample.offset > arrived || sample.size > arrived - sample.offset)
            break;
        ++m_FirstAwaited;
    }
    m_Playable = m_FirstAwaited >= count ? m_Movie->duration
                                         : std::min(m_Movie->duration, video->Seconds(m_EarliestFrom[m_FirstAwaited]));
}
}  // namespace media
