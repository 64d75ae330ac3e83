#include "Platform/Media/MovieSound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "Platform/Audio/Codec.h"
#include "Platform/Audio/System.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/MovieSoundOutput.h"
#include "Platform/Media/SoundTrackDecoder.h"
#include "Platform/UIKit/Animation.h"

namespace media
{
namespace
{
// The decoder of each user sound the kit asks frames of, on its stream thread. Held while a sound
// is made, so a callback that comes first waits for its decoder.
struct Feeds
{
    std::mutex mutex;
    std::map<audiokit::Sound, std::shared_ptr<SoundTrackDecoder>> bySound;
};

Feeds& TheFeeds()
{
    static auto* feeds = new Feeds();
    return *feeds;
}

std::shared_ptr<SoundTrackDecoder> FeedOf(audiokit::Sound sound)
{
    std::lock_guard<std::mutex> lock(TheFeeds().mutex);
    const auto found = TheFeeds().bySound.find(sound);
    return found != TheFeeds().bySound.end() ? found->second : nullptr;
}

void ForgetFeed(audiokit::Sound sound)
{
    std::lock_guard<std::mutex> lock(TheFeeds().mutex);
    TheFeeds().bySound.erase(sound);
}

audiokit::Result ReadFeed(audiokit::Sound sound, void* data, unsigned bytes)
{
    const std::shared_ptr<SoundTrackDecoder> feed = FeedOf(sound);
    if (feed != nullptr)
        feed->Read(static_cast<float*>(data), bytes / (sizeof(float) * size_t(feed->Channels())));
    return audiokit::kOk;
}

audiokit::Result MoveFeed(audiokit::Sound sound, int, unsigned position, uint32_t timeUnit)
{
    const std::shared_ptr<SoundTrackDecoder> feed = FeedOf(sound);
    if (feed == nullptr || timeUnit != audiokit::kTimeUnitPCM)
        return audiokit::kErrInvalidParam;
    feed->Seek(position);
    return audiokit::kOk;
}

uint64_t FrameAt(double seconds, int rate)
{
    return std::isfinite(seconds) && seconds > 0.0 ? uint64_t(std::llround(seconds * rate)) : 0;
}
}  // namespace

std::unique_ptr<MovieSound> MovieSound::Open(std::shared_ptr<const MovieFile> movie, std::function<double()> playerTime)
{
    if (movie == nullptr || !HasMovieSoundOutput())
        return nullptr;
    if (movie->sound != nullptr)
    {
        audiokit::System* system = GetMovieSoundOutput().system;
        int output = audiokit::kOutputNoSound;
        if (system != nullptr)
            system->getOutput(&output);
        if (output == audiokit::kOutputNoSound)
        {
            LogMediaFault(movie->source->Name(), MediaFault::kSoundSkipped, "its sound is not heard: no sound device plays it");
            return nullptr;
        }
    }
    std::unique_ptr<SoundTrackDecoder> decoder = SoundTrackDecoder::Open(movie);
    if (decoder == nullptr)
        return nullptr;
    return std::unique_ptr<MovieSound>(new MovieSound(std::move(movie), std::move(decoder), std::move(playerTime)));
}

MovieSound::MovieSound(std::shared_ptr<const MovieFile> movie, std::unique_ptr<SoundTrackDecoder> decoder,
                       std::function<double()> playerTime)
    : m_Movie(std::move(movie)), m_Decoder(std::move(decoder)), m_PlayerTime(std::move(playerTime)),
      m_Loop(uikit::GetMainRunLoop())
{
    m_Rate = m_Decoder->SampleRate();
    m_Channels = m_Decoder->Channels();
    // A user sound of the kit holds no more samples than a decoded one, counted in 32-bit bytes.
    const uint64_t most = std::min<uint64_t>(audiokit::kMaxDecodedSamples, UINT_MAX / sizeof(float)) / uint64_t(m_Channels);
    m_Length = std::min(m_Decoder->LengthFrames(), most);
    if (m_Loop != nullptr)
        m_Loop->AddTimer(this);
}

MovieSound::~MovieSound()
{
    ReleaseSound();
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(this);
}

double MovieSound::LengthSeconds() const { return double(m_Length) / m_Rate; }

audiokit::System* MovieSound::System()
{
    audiokit::System* system = GetMovieSoundOutput().system;
    if (system != m_System)
    {
        if (m_Sound != 0)
            ForgetFeed(m_Sound);
        m_Sound = m_Channel = 0;
        m_Decoder = nullptr;
        m_System = system;
    }
    return system;
}

bool MovieSound::MakeSound(audiokit::System& system)
{
    if (m_Decoder == nullptr && (m_Decoder = SoundTrackDecoder::Open(m_Movie)) == nullptr)
        return false;
    audiokit::CreateSoundInfo info;
    info.length = unsigned(m_Length * uint64_t(m_Channels) * sizeof(float));
    info.numChannels = m_Channels;
    info.defaultFrequency = m_Rate;
    info.format = audiokit::kFormatPCMFloat;
    info.pcmReadCallback = &ReadFeed;
    info.pcmSetPositionCallback = &MoveFeed;
    const uint32_t mode = audiokit::kModeOpenUser | audiokit::kModeCreateStream | audiokit::kMode2D | audiokit::kModeLoopOff;
    std::lock_guard<std::mutex> lock(TheFeeds().mutex);
    if (system.createSound(nullptr, mode, &info, &m_Sound) != audiokit::kOk)
    {
        m_Sound = 0;
        return false;
    }
    TheFeeds().bySound[m_Sound] = m_Decoder;
    return true;
}

void MovieSound::ReleaseSound()
{
    audiokit::System* system = System();
    if (m_Sound == 0)
        return;
    // Unlocked: the release waits for the stream thread to leave the sound's callback.
    if (system != nullptr)
        system->soundRelease(m_Sound);
    ForgetFeed(m_Sound);
    m_Sound = m_Channel = 0;
    // Its decoder has moved on: a sound made again starts with one of its own.
    m_Decoder = nullptr;
}

bool MovieSound::MakeChannel()
{
    audiokit::System* system = System();
    if (system == nullptr)
        return false;
    bool live = false;
    if (m_Channel != 0 && system->channelIsPlaying(m_Channel, &live) == audiokit::kOk && live)
        return true;
    m_Channel = 0;
    if (m_Sound == 0 && !MakeSound(*system))
        return false;
    if (system->playSound(m_Sound, true, &m_Channel) != audiokit::kOk)
    {
        // The sound went with the system's objects (it was closed and opened again): made anew.
        ReleaseSound();
        if (!MakeSound(*system) || system->playSound(m_Sound, true, &m_Channel) != audiokit::kOk)
        {
            m_Channel = 0;
            return false;
        }
    }
    if (const audiokit::ChannelGroup group = GetMovieSoundOutput().group; group != 0)
        system->channelSetChannelGroup(m_Channel, group);
    system->channelSetVolume(m_Channel, m_Volume);
    return true;
}

void MovieSound::Place(double seconds)
{
    const uint64_t frame = FrameAt(seconds, m_Rate);
    if (frame >= m_Length)
    {
        if (m_Channel != 0 && System() != nullptr)
            m_System->channelStop(m_Channel);
        m_Channel = 0;
        return;
    }
    if (!MakeChannel())
        return;
    m_System->channelSetPosition(m_Channel, unsigned(frame), audiokit::kTimeUnitPCM);
    m_System->channelSetPaused(m_Channel, !m_Playing);
}

bool MovieSound::Drift(double seconds, double& drift)
{
    unsigned position = 0;
    if (m_Channel == 0 || System() == nullptr ||
        m_System->channelGetPosition(m_Channel, &position, audiokit::kTimeUnitPCM) != audiokit::kOk)
    {
        m_Channel = 0;
        return false;
    }
    drift = double(position) / m_Rate - seconds;
    return true;
}

void MovieSound::Follow(bool playing, double seconds)
{
    if (!playing)
    {
        m_Playing = false;
        if (m_Channel != 0 && System() != nullptr)
            m_System->channelSetPaused(m_Channel, true);
        return;
    }
    if (m_Playing)
        return;
    m_Playing = true;
    m_NextCheck = m_Loop != nullptr ? m_Loop->Now() + kCheckSeconds : 0.0;
    // Played on from where it stood when that is where the player is, so nothing decodes again;
    // but silence decoded ahead where bytes had not arrived is decoded again now.
    double drift = 0.0;
    if (Drift(seconds, drift) && std::fabs(drift) <= kLargestDrift && !MissedBytes())
        m_System->channelSetPaused(m_Channel, false);
    else
        Place(seconds);
}

void MovieSound::MoveTo(double seconds) { Place(seconds); }

bool MovieSound::MissedBytes() { return m_Decoder != nullptr && m_Decoder->MissedBytes(); }

void MovieSound::SetVolume(float volume)
{
    m_Volume = volume;
    if (m_Channel != 0 && System() != nullptr)
        m_System->channelSetVolume(m_Channel, volume);
}

double MovieSound::GetNextFireTime(double) { return m_Playing ? m_NextCheck : std::numeric_limits<double>::infinity(); }

void MovieSound::Fire(double now)
{
    if (!m_Playing)
        return;
    m_NextCheck = now + kCheckSeconds;
    const double time = m_PlayerTime ? m_PlayerTime() : 0.0;
    double drift = 0.0;
    const bool placed = Drift(time, drift);
    // A channel that ended well before the sound did (taken for another sound) is made again; one
    // that played silence where bytes had not arrived is decoded again from where they may have.
    if ((placed && (std::fabs(drift) > kLargestDrift || MissedBytes())) ||
        (!placed && time + kLargestDrift < LengthSeconds()))
        Place(time);
}
}  // namespace media
