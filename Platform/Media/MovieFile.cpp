/*
 * Turns a media file's bytes into a MovieFile, or null when it holds no usable movie. The movie
 * box is loaded whole into one buffer, and the track readers walk its boxes as ranges in that
 * buffer, while sample data stays in the source and is known by offset. One video track is read,
 * then one sound track, each going through sample table, fragments and edit list, since the
 * fragments add samples that the edit list then places. Faults within a track are logged or kept
 * in unplayable, and the duration is settled last against the finished video.
 */
#include "Platform/Media/MovieFile.h"

#include <algorithm>
#include <cmath>

#include "Platform/Media/EditList.h"
#include "Platform/Media/FileBoxes.h"
#include "Platform/Media/IsoBoxes.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFragments.h"
#include "Platform/Media/SampleTable.h"

namespace media
{
namespace
{
// A movie box or a movie fragment larger than this is not taken for a header.
constexpr uint64_t kMaxHeaderBoxBytes = 64u << 20;

// A top-level box's payload; false with the reason when it is cut short or too big.
bool ReadPayload(const MediaSource& source, const FileBox& box, const char* what, std::vector<uint8_t>& bytes,
                 std::string& reason)
{
    const BoxHeader& header = box.header;
    // This test and the next come before the resize, so a size field that lies costs no memory.
    if (header.size > source.Size() - box.at)
    {
        reason = std::string("the file is cut short inside its ") + what;
        return false;
    }
    if (header.size - header.headerSize > kMaxHeaderBoxBytes)
    {
        reason = std::string("its ") + what + " is over " + std::to_string(kMaxHeaderBoxBytes >> 20) + " MiB";
        return false;
    }
    bytes.resize(size_t(header.size - header.headerSize));
    if (!source.Read(box.at + header.headerSize, bytes.size(), bytes.data()))
    {
        reason = std::string("its ") + what + " cannot be read";
        return false;
    }
    return true;
}

// The movie box's payload; false with the reason when there is none whole.
bool ReadMovieBox(const MediaSource& source, const std::vector<FileBox>& boxes, std::vector<uint8_t>& movie,
                  std::string& reason)
{
    if (source.Size() == 0)
    {
        reason = "the file is empty";
        return false;
    }
    for (const FileBox& box : boxes)
        if (box.header.type == BoxType("moov"))
            return ReadPayload(source, box, "movie header", movie, reason);
    reason = "no movie header: not an MP4 file, or one cut short before it";
    return false;
}

// Seconds of a movie or media header (version 0 or 1), with its time scale.
double HeaderSeconds(const std::vector<uint8_t>& bytes, const IsoBox& box, uint32_t& timescale)
{
    FieldReader fields(bytes, box);
    // Version 1 has 64-bit times and duration. The skip passes 3 bytes of flags, then the creation
    // and modification times, 8 bytes each or 4.
    const bool wide = fields.Read8() == 1;
    fields.Skip(3 + (wide ? 16 : 8));
    timescale = fields.Read32();
    const uint64_t duration = wide ? fields.Read64() : fields.Read32();
    // -1 stands for an unknown length. A time scale of 600 and a duration of 1500 give 2.5 s. The
    // time scale goes out by reference, and the track readers call this for that alone.
    return fields.Failed() || timescale == 0 ? -1.0 : double(duration) / timescale;
}

// The first child box of the given type, or null. A null parent gives null, so calls can be nested
// without a check between. The result points into boxes, which must outlive it and must not be
// filled again while it is in use.
const IsoBox* Child(const std::vector<uint8_t>& bytes, const IsoBox* parent, const char (&type)[5], std::vector<IsoBox>& boxes)
{
    if (parent == nullptr || !ReadChildBoxes(bytes, parent->begin, parent->end, boxes))
        return nullptr;
    return FindBox(boxes, BoxType(type));
}

// The track's kind, such as "vide" or "soun", found after 4 bytes of version and flags and 4
// unused ones; 0, which matches no kind asked for here, when there is no handler box.
uint32_t HandlerOf(const std::vector<uint8_t>& bytes, const IsoBox& media)
{
    std::vector<IsoBox> boxes;
    const IsoBox* handler = Child(bytes, &media, "hdlr", boxes);
    if (handler == nullptr)
        return 0;
    FieldReader fields(bytes, *handler);
    fields.Skip(8);
    return fields.Read32();
}

// The width and height are those of the picture as shown, after the turn. The defaults stand for a
// track without a header: ID 0, not enabled, no size.
struct TrackHeader
{
    uint32_t trackID = 0;
    bool enabled = false;
    int width = 0;
    int height = 0;
    int rotation = 0;
};

// The quarter turn clockwise a display matrix makes of the picture (a, b, c, d in 16.16); 0 for
// any other matrix (a mirror, a scale, an odd angle).
int RotationOf(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Only zeros and signs are compared. A matrix with a = d = 0, b = 0x10000 and c = -0x10000
    // gives 90; with the signs of b and c exchanged it gives 270.
    if (a == 0 && d == 0 && b > 0 && c < 0)
        return 90;
    if (a < 0 && d < 0 && b == 0 && c == 0)
        return 180;
    if (a == 0 && d == 0 && b < 0 && c > 0)
        return 270;
    return 0;
}

TrackHeader ReadTrackHeader(const std::vector<uint8_t>& bytes, const IsoBox& track)
{
    constexpr uint32_t kEnabled = 1;
    TrackHeader result;
    std::vector<IsoBox> parts;
    const IsoBox* header = Child(bytes, &track, "tkhd", parts);
    if (header == nullptr)
        return result;
    FieldReader fields(bytes, *header);
    const uint32_t versionAndFlags = fields.Read32();
    const bool wide = versionAndFlags >> 24 == 1;
    result.enabled = (versionAndFlags & kEnabled) != 0;
    fields.Skip(wide ? 16 : 8);
    result.trackID = fields.Read32();
    // Passes a reserved field, the duration (8 bytes when wide), and 16 bytes of reserved space,
    // layer, group and volume that stand before the matrix.
    fields.Skip(4 + (wide ? 8 : 4) + 16);
    int32_t matrix[9];
    for (int32_t& value : matrix)
        value = int32_t(fields.Read32());
    // The sizes are 16.16 fixed point, and the shift keeps the whole pixels: 0x07800000 is 1920.
    const int width = int(fields.Read32() >> 16), height = int(fields.Read32() >> 16);
    // A header cut short still gives the ID and the enabled flag, which come early; its size and
    // turn are dropped together.
    if (fields.Failed())
        return TrackHeader{result.trackID, result.enabled, 0, 0, 0};
    // The matrix is stored in rows of three, a b u, c d v, x y w, so c and d are at 3 and 4.
    result.rotation = RotationOf(matrix[0], matrix[1], matrix[3], matrix[4]);
    // A quarter turn exchanges the sides: 1920 by 1080 turned by 90 is shown as 1080 by 1920.
    const bool across = result.rotation % 180 != 0;
    result.width = across ? height : width;
    result.height = across ? width : height;
    return result;
}

// Runs after the fragments are read, so that their samples are checked too. The samples stay in
// the list; only the index of the first missing one is noted, and it equals the count when none is
// missing.
void FindMissingSamples(const MediaSource& source, VideoTrack& track)
{
    track.firstMissingSample = FirstMissingSample(track.samples, source.Size());
    if (track.firstMissingSample < track.samples.size())
        LogMediaFault(source.Name(), MediaFault::kPastTheEnd,
                      "sample " + std::to_string(track.firstMissingSample) + " of " + std::to_string(track.samples.size()) +
                          " lies past the file's end; playback stops there");
}

// The movie box, its top-level neighbours (the fragments) and what the movie's header says.
struct MovieBoxes
{
    // Both are references to locals of ReadMovieFile, so this must not outlive that call.
    const std::vector<uint8_t>& bytes;
    const std::vector<FileBox>& fileBoxes;
    uint32_t timescale = 0;
    const IsoBox* extends = nullptr;
};

// The samples of the movie's fragments for the track, after those of its sample table. A
// fragment that does not read ends them there.
void ReadFragments(const MovieBoxes& movieBoxes, MovieFile& movie, VideoTrack& track)
{
    FragmentDefaults defaults;
    // Without defaults for this track in the "mvex" box, its fragments are not looked at and
    // nothing is logged.
    if (movieBoxes.extends == nullptr || !ReadFragmentDefaults(movieBoxes.bytes, *movieBoxes.extends, track.trackID, defaults))
        return;
    std::vector<uint8_t> bytes;
    size_t number = 0;
    for (const FileBox& box : movieBoxes.fileBoxes)
    {
        if (box.header.type != BoxType("moof"))
            continue;
        std::string reason;
        // The fragment's place in the file goes along because its data offsets may count from
        // there. Samples appended before a failure stay in the track, so it plays up to them.
        if (!ReadPayload(*movie.source, box, "movie fragment", bytes, reason) ||
            !ReadMovieFragment(bytes, box.at, movie.source->Size(), defaults, track, reason))
        {
            LogMediaFault(movie.source->Name(), MediaFault::kBadFragment,
                          "fragment " + std::to_string(number) + ": " + reason + "; playback stops there");
            return;
        }
        ++number;
    }
}

// The samples shown, where the edit list puts them; an edit list the reader cannot follow, or one
// that shows nothing, is logged and the track played from its start.
void PlaceSamples(const std::vector<uint8_t>& bytes, const IsoBox& trackBox, uint32_t movieTimescale,
                  const std::string& name, VideoTrack& track)
{
    std::vector<IsoBox> parts;
    EditList list;
    const EditListResult result = ReadEditList(bytes, Child(bytes, &trackBox, "edts", parts), list);
    // Three ways lead on from here: a list that was read and placed is done, a track with no list
    // falls through quietly, and a list that failed to read or to place is logged first. The last
    // two are placed without a list.
    if (result == EditListResult::kRead && PlaceOnTimeline(&list, movieTimescale, track))
        return;
    if (result != EditListResult::kNone)
        LogMediaFault(name, MediaFault::kEditList, "its video's edit list cannot be followed; it plays from its start");
    PlaceOnTimeline(nullptr, movieTimescale, track);
}

// Fills movie.video only when every step has succeeded; the early returns leave it null, with a
// reason in unplayable where one is known. The frame size goes into the movie first, so it is
// there even for a track that cannot be played.
void ReadVideoTrack(const MovieBoxes& movieBoxes, const IsoBox& trackBox, const IsoBox& media, MovieFile& movie)
{
    const std::vector<uint8_t>& bytes = movieBoxes.bytes;
    const TrackHeader header = ReadTrackHeader(bytes, trackBox);
    movie.trackWidth = header.width;
    movie.trackHeight = header.height;
    std::vector<IsoBox> mediaParts, information;
    uint32_t timescale = 0;
    const IsoBox* mediaHeader = Child(bytes, &media, "mdhd", mediaParts);
    if (mediaHeader != nullptr)
        HeaderSeconds(bytes, *mediaHeader, timescale);
    // mediaParts is filled a second time here, so mediaHeader must not be used from this point on;
    // the time scale was taken from it above.
    const IsoBox* table = Child(bytes, Child(bytes, &media, "minf", mediaParts), "stbl", information);
    if (table == nullptr)
        return;
    auto video = std::make_unique<VideoTrack>();
    video->trackID = header.trackID;
    video->rotation = header.rotation;
    std::string reason;
    const SampleTableResult result = ReadSampleTable(bytes, *table, movie.source->Size(), *video, reason);
    if (result == SampleTableResult::kUnreadable)
    {
        movie.unplayable = reason;
        return;
    }
    // A fragmented movie's table describes the samples and holds none of them.
    if (!video->sequenceParameters.empty())
        ReadFragments(movieBoxes, movie, *video);
    if (video->samples.empty())
        return;
    // Seconds() gives 0 for a time scale of 0, so such a track would have no length. The upper
    // bound keeps the value within a signed 32-bit integer.
    if (timescale == 0 || timescale > 0x7FFFFFFFu)
    {
        movie.unplayable = "its video's media header has no usable time scale";
        return;
    }
    video->timescale = timescale;
    // Decoding starts at the first sample whatever its flags say.
    video->samples.front().sync = true;
    // Placing follows the fragments, as shown and endTime must cover their samples as well as the
    // table's.
    PlaceSamples(bytes, trackBox, movieBoxes.timescale, movie.source->Name(), *video);
    FindMissingSamples(*movie.source, *video);
    movie.video = std::move(video);
}

// Takes the tags from "meta" boxes and the key/value texts from "ktxt" boxes. Pairs are kept in
// file order, and a key that occurs twice gives two entries.
void ReadUserData(const std::vector<uint8_t>& bytes, const IsoBox& data, MovieFile& movie)
{
    std::vector<IsoBox> boxes;
    if (!ReadChildBoxes(bytes, data.begin, data.end, boxes))
        return;
    for (const IsoBox& box : boxes)
    {
        if (box.type == BoxType("meta"))
            ReadMetadataItems(bytes, box, movie.tags);
        if (box.type != BoxType("ktxt"))
            continue;
        FieldReader fields(bytes, box);
        // A pair is a 16-bit length and the key, then a 32-bit length and the value. They are read
        // in separate statements because each read moves the reader on.
        std::vector<uint8_t> key = fields.ReadBytes(fields.Read16());
        std::vector<uint8_t> value = fields.ReadBytes(fields.Read32());
        if (!fields.Failed())
            movie.metadata.emplace_back(std::string(key.begin(), key.end()), std::string(value.begin(), value.end()));
    }
}

// The samples' length wins over a header that disagrees by more than a frame; a fragmented
// movie's header need not know it.
void CheckDuration(MovieFile& movie, bool fragmented)
{
    const VideoTrack* video = movie.video.get();
    if (video == nullptr || video->shown.empty())
        return;
    // With 250 frames over 10 s a frame is 0.04 s, so a header saying 10.03 s is kept and one
    // saying 10.05 s gives way. The 1e-9 allows for rounding. An unknown duration of -1 is
    // replaced by the samples' too.
    const double samples = video->Seconds(video->endTime);
    const double frame = samples / double(video->shown.size());
    if (movie.duration >= 0.0 && std::fabs(samples - movie.duration) <= frame + 1e-9)
        return;
    if (!(fragmented && movie.duration == 0.0))
        LogMediaFault(movie.source->Name(), MediaFault::kDuration,
                      "its header's duration of " + std::to_string(movie.duration) + " s disagrees with its samples' " +
                          std::to_string(samples) + " s; the samples' is played");
    movie.duration = samples;
}

// The samples of the sound track, its fragments' too, and where its edit list puts them.
bool ReadSoundSamples(const MovieBoxes& movieBoxes, const IsoBox& trackBox, MovieFile& movie, SoundTrack& sound,
                      std::string& reason)
{
    if (movieBoxes.extends != nullptr)
    {
        // The fragments' reader fills a track's samples by its ID.
        VideoTrack carrier;
        // The table's samples are moved in first, so the fragments' are appended behind them and
        // can take their times from the last one. They are moved back even when a fragment fails.
        carrier.trackID = sound.trackID;
        carrier.samples = std::move(sound.samples);
        ReadFragments(movieBoxes, movie, carrier);
        sound.samples = std::move(carrier.samples);
    }
    if (!PlaceSoundTrack(movieBoxes.bytes, trackBox, movieBoxes.timescale, sound))
    {
        reason = "its sound's edit list cannot be followed";
        return false;
    }
    sound.firstMissingSample = FirstMissingSample(sound.samples, movie.source->Size());
    if (sound.firstMissingSample < sound.samples.size())
        LogMediaFault(movie.source->Name(), MediaFault::kPastTheEnd,
                      "sound sample " + std::to_string(sound.firstMissingSample) + " of " +
                          std::to_string(sound.samples.size()) + " lies past the file's end; the sound stops there");
    return true;
}

// The first AAC sound track; one the reader cannot follow is logged, and the movie has no sound.
void ReadSound(const MovieBoxes& movieBoxes, const std::vector<IsoBox>& boxes, MovieFile& movie)
{
    const std::vector<uint8_t>& bytes = movieBoxes.bytes;
    int index = 0;
    for (const IsoBox& box : boxes)
    {
        std::vector<IsoBox> parts, mediaParts, information;
        const IsoBox* media = box.type == BoxType("trak") ? Child(bytes, &box, "mdia", parts) : nullptr;
        if (media == nullptr || HandlerOf(bytes, *media) != BoxType("soun"))
            continue;
        auto sound = std::make_unique<SoundTrack>();
        // Counts sound tracks of any format that have a media box, from 0: when the first is not
        // AAC and the second is, the AAC one has index 1.
        sound->index = index++;
        uint32_t timescale = 0;
        if (const IsoBox* header = Child(bytes, media, "mdhd", mediaParts))
            HeaderSeconds(bytes, *header, timescale);
        const IsoBox* table = Child(bytes, Child(bytes, media, "minf", mediaParts), "stbl", information);
        if (table == nullptr)
            continue;
        const SoundTrackBoxes trackBoxes{*table, ReadTrackHeader(bytes, box).trackID, timescale, movie.source->Size()};
        std::string reason;
        const SoundTrackResult result = ReadSoundTrack(bytes, trackBoxes, *sound, reason);
        // Only a track of another format lets the search go on. The first one past this test ends
        // it, so a faulty AAC track is not replaced by a later one.
        if (result == SoundTrackResult::kNotAac)
            continue;
        if (result == SoundTrackResult::kRead && ReadSoundSamples(movieBoxes, box, movie, *sound, reason))
            movie.sound = std::move(sound);
        else
            LogMediaFault(movie.source->Name(), MediaFault::kSoundSkipped, reason + "; it is not heard");
        return;
    }
}

// The first enabled video track, else the first video track; the sound tracks are counted.
const IsoBox* ChooseVideoTrack(const std::vector<uint8_t>& bytes, const std::vector<IsoBox>& boxes, MovieFile& movie,
                               IsoBox& media)
{
    const IsoBox* chosen = nullptr;
    bool chosenEnabled = false;
    for (const IsoBox& box : boxes)
    {
        std::vector<IsoBox> parts;
        const IsoBox* trackMedia = box.type == BoxType("trak") ? Child(bytes, &box, "mdia", parts) : nullptr;
        const uint32_t kind = trackMedia != nullptr ? HandlerOf(bytes, *trackMedia) : 0;
        if (kind == BoxType("soun"))
            ++movie.audioTrackCount;
        // An enabled track settles the choice, but the loop runs on to count the remaining sound
        // tracks.
        if (kind != BoxType("vide") || chosenEnabled)
            continue;
        const bool enabled = ReadTrackHeader(bytes, box).enabled;
        // With two disabled video tracks and then an enabled one, the first is taken and then
        // gives way to the third; the second changes nothing.
        if (chosen == nullptr || enabled)
        {
            chosen = &box;
            chosenEnabled = enabled;
            // Copied, because trackMedia points into parts, which goes with this turn of the loop.
            // chosen points into the caller's boxes and stays valid.
            media = *trackMedia;
        }
    }
    movie.hasVideoTrack = chosen != nullptr;
    return chosen;
}
}  // namespace

std::shared_ptr<const MovieFile> ReadMovieFile(std::shared_ptr<MediaSource> source)
{
    if (source == nullptr)
        return nullptr;
    const std::vector<FileBox> fileBoxes = ReadFileBoxes(*source, source->Size());
    std::vector<uint8_t> bytes;
    std::string reason;
    std::vector<IsoBox> boxes;
    if (!ReadMovieBox(*source, fileBoxes, bytes, reason) || !ReadChildBoxes(bytes, 0, bytes.size(), boxes))
    {
        // ReadMovieBox gives a reason whenever it fails, so an empty one means the box was loaded
        // but its children could not be read.
        LogMediaFault(source->Name(), MediaFault::kNotAMovie, reason.empty() ? "its movie header does not read" : reason);
        return nullptr;
    }
    auto movie = std::make_shared<MovieFile>();
    // source is empty from here on; the readers below reach the file through movie->source.
    movie->source = std::move(source);
    MovieBoxes movieBoxes{bytes, fileBoxes};
    const IsoBox* header = FindBox(boxes, BoxType("mvhd"));
    // This also fills the movie's time scale, which the edit lists need, so it comes before the
    // tracks are read. It stays 0 without a header.
    movie->duration = header != nullptr ? HeaderSeconds(bytes, *header, movieBoxes.timescale) : -1.0;
    movieBoxes.extends = FindBox(boxes, BoxType("mvex"));
    IsoBox media;
    if (const IsoBox* track = ChooseVideoTrack(bytes, boxes, *movie, media); track != nullptr)
        ReadVideoTrack(movieBoxes, *track, media, *movie);
    ReadSound(movieBoxes, boxes, *movie);
    for (const IsoBox& box : boxes)
        if (box.type == BoxType("udta"))
            ReadUserData(bytes, box, *movie);
    if (!movie->unplayable.empty())
        LogMediaFault(movie->source->Name(), MediaFault::kUnreadableTracks, movie->unplayable);
    // Comes before the test below, so that a movie whose header gives no length can still take one
    // from its video samples.
    CheckDuration(*movie, movieBoxes.extends != nullptr);
    if (!(movie->duration > 0.0))
    {
        LogMediaFault(movie->source->Name(), MediaFault::kNotAMovie, "its movie header gives no time scale or length");
        return nullptr;
    }
    return movie;
}

// A path that cannot be opened gives null here without a log line.
std::shared_ptr<const MovieFile> ReadMovieFile(const std::string& path)
{
    std::shared_ptr<MediaSource> source = OpenFileSource(path);
    return source != nullptr ? ReadMovieFile(std::move(source)) : nullptr;
}
}  // namespace media
