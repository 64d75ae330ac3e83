#pragma once
// A movie whose file arrives over time (a transfer filling an ArrivingSource). Its header is read as
// soon as it has all arrived, ahead of the media data, with the file's declared length; a file whose
// header comes after its media data, or whose length was not declared, is read once all of it is
// in. From then on playback can go as far as the video frames that have arrived (the whole duration
// once they all have). A transfer that breaks, or a file that holds no movie, fails it: before the
// header the movie is failed, after it the frames that came still play. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/ArrivingSource.h"
#include "Platform/Media/MovieFile.h"

namespace media
{
class StreamedMovie
{
public:
    enum class Stage
    {
        kWaitingForHeader,
        kReadable,
        kFailed,
    };

    // The transfer fills the source; it is let go first when the movie goes.
    StreamedMovie(std::shared_ptr<ArrivingSource> source, std::shared_ptr<void> transfer);
    ~StreamedMovie();
    StreamedMovie(const StreamedMovie&) = delete;
    StreamedMovie& operator=(const StreamedMovie&) = delete;

    Stage GetStage() const { return m_Stage; }
    // Null until the stage is readable.
    const std::shared_ptr<const MovieFile>& GetMovie() const { return m_Movie; }
    // Why the transfer or the movie failed; empty while nothing did.
    const std::string& GetFailure() const { return m_Failure; }
    bool IsWhole() const { return m_Whole; }
    // Seconds of playback whose video frames have all arrived; 0 before the header.
    double PlayableSeconds() const { return m_Playable; }
    // The video samples, in decode order, that have all arrived before the first that has not.
    size_t FramesArrived() const { return m_FirstAwaited; }

    // Called on the main run loop after each change; the observer may let the movie go.
    int AddObserver(std::function<void()> observer);
    void RemoveObserver(int token);

private:
    void Changed();
    void ReadHeader(const ArrivingSource::Progress& progress);
    void FindPlayable(uint64_t arrived);

    std::shared_ptr<ArrivingSource> m_Source;
    std::shared_ptr<void> m_Transfer;
    Stage m_Stage = Stage::kWaitingForHeader;
    std::shared_ptr<const MovieFile> m_Movie;
    std::string m_Failure;
    bool m_Whole = false;
    double m_Playable = 0.0;
    // The first video sample, in decode order, that has not all arrived.
    size_t m_FirstAwaited = 0;
    // The earliest presentation time of the samples from each one on.
    std::vector<int64_t> m_EarliestFrom;
    std::map<int, std::function<void()>> m_Observers;
    int m_NextToken = 1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace media
