// Scene descriptions (".mqb"): the reader built as the scene binder builds it,
// then every lookup the scene player makes and the evaluation of every cut's
// camera and tracks at frames before, inside and after them, and the scene
// player's own reads: cast records, track data blocks and resource folders.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/MqbPlayer.h"
#include "graphics/MqbReader.h"
#include "foundation/text/String.h"
#include "world/SceneCast.h"

#include <cstring>
#include <vector>

namespace {

// Volatile, so the compiler must carry out each store and cannot drop the reads that feed it. The
// value itself means nothing.
volatile float g_sink;

// Reads one parameter as a name, as raw bytes and as a float, whatever type it holds. Callers pass
// lookup results without testing them, so a search that found nothing, as for a missing "BgmId",
// comes through here too.
void Walk(MqbParam param)
{
    fuzzenv::TouchString(param.GetName());
    fuzzenv::Touch(param.GetData(), param.GetDataSize());
    g_sink = g_sink + param.GetFloat();
}

// Uses all three components of each vector in a sample, so none of the evaluator's work can be
// optimised away.
void Keep(const MqbSample& s)
{
    for (int c = 0; c < 3; ++c)
        g_sink = g_sink + s.translation[c] + s.rotation[c] + s.scale[c] + s.translationOffset[c] + s.rotationOffset[c];
}

// The matrix callback handed to the player. It ignores its other arguments and answers a default
// matrix, so cuts can be evaluated without any placed objects.
void Root(Matrix44* out, MqbResource, void*, float) { *out = Matrix44(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Older files are walked on each lookup: keep to the sizes scenes have.
    if (size > (64u << 10))
        return 0;
    fuzzenv::Init();
    // A static initialiser runs on the first input only, so the evaluator is set up once a
    // process.
    static bool init = [] {
        MqbEvaluatorInit();
        return true;
    }();
    (void)init;
    CHeap* heap = GetHeap(kHeapGameResource);
    // Taken after both set-ups, so what they keep for the whole process is not counted as a loss
    // at the end.
    const uint64_t before = fuzzenv::HeapsUsed();
    // A writable copy, since the input is const and the reader prepares the image in place. It
    // outlives both readers.
    std::vector<uint8_t> image(data, data + size);
    // The answer is ignored on purpose: an image that is not recognised still goes to the reader,
    // which has to cope with it.
    CMqbReader::IsMqbFile(image.data(), uint32_t(size));
    {
        // The inner scope destroys the readers, players and lists before the heaps are compared.
        // Anything moved out of it would still hold memory at the check.
        CMqbReader reader(image.data(), uint32_t(size), heap);
        fuzzenv::TouchString(reader.GetSceneName());
        for (int32_t i = 0; i < reader.GetSceneParamCount() && i < 256; ++i)
            Walk(reader.GetSceneParam(i));
        Walk(reader.FindSceneParam("BgmId"));
        // Runs from one before the first record to one past the last: with 3 resources, i goes
        // from -1 to 3. The lookups must answer for both ends.
        for (int32_t i = -1; i <= reader.GetResourceCount() && i < 256; ++i) {
            MqbResource resource = reader.GetResourceRecord(i);
            fuzzenv::TouchString(resource.GetName());
            for (int32_t p = 0; p < resource.GetParamCount() && p < 16; ++p)
                Walk(reader.GetResourceParam(resource, p));
            reader.FindResource(i);
            // Steps in two-byte units up to a zero pair, so this relies on the reader answering
            // only paths that are terminated.
            if (const uint8_t* path = reader.GetResourcePath(i)) {
                while (path[0] != 0 || path[1] != 0)
                    path += 2;
            }
            CString32 folder;
            // The path is passed on even when it is null, unlike in the walk above.
            SceneResourceDirectory(reader.GetResourcePath(i), folder);
            fuzzenv::TouchString(folder.Data());
        }
        // Cuts are also asked for at -1 and at the count. The counts of whatever cut comes back
        // then bound the loops inside.
        for (int32_t c = -1; c <= reader.GetCutCount() && c < 16; ++c) {
            MqbCut cut = reader.GetCut(c);
            fuzzenv::TouchString(cut.GetName());
            for (int32_t p = 0; p < cut.GetParamCount() && p < 16; ++p)
                Walk(reader.GetCutParam(cut, p));
            for (int32_t b = -1; b <= reader.GetActorBindingCount(cut) && b < 64; ++b) {
                MqbActorBinding binding = reader.GetActorBinding(cut, b);
                for (int32_t p = 0; p < binding.GetParamCount() && p < 16; ++p)
                    Walk(reader.GetActorBindingParam(binding, p));
                SceneCastRecord cast;
                // The fields are summed only when the read reports success, so a refused record is
                // never used.
                if (ReadSceneCastRecord(reader, binding, &cast))
                    g_sink = g_sink + float(cast.characterId + cast.sceneParam + cast.objectParam + cast.jobTool);
            }
            CMqbPlayer player(reader, c, Root, nullptr);
            // One sample is reused for the camera and all tracks at a frame. Each track is
            // evaluated by both entry points, the second with its data fetched by the caller.
            for (float x : {-10.0f, 0.0f, 15.5f, 45.0f, 1e6f}) {
                MqbSample sample;
                player.EvaluateCamera(&sample, x);
                Keep(sample);
                for (int32_t t = 0; t < cut.GetTrackCount() && t < 64; ++t) {
                    MqbTrack track = reader.GetTrack(cut, c, t);
                    player.EvaluateTrackAt(track, &sample, x);
                    Keep(sample);
                    player.EvaluateTrack(track, reader.GetTrackData(track), &sample, x);
                    Keep(sample);
                }
            }
            for (int32_t t = 0; t < cut.GetTrackCount() && t < 64; ++t) {
                const CParamRowView block = SceneTrackData(reader, reader.GetTrack(cut, c, t));
                // Offset 4 is read twice, as an integer and as a float, and offset 8 as a single
                // byte.
                g_sink = g_sink + float(block.Read<int32_t>(0, -1) + block.Read<int32_t>(4, -1) + block.U8(8)) +
                         block.Read<float>(4, -1.0f);
                MqbTrackData trackData = reader.GetTrackData(reader.GetTrack(cut, c, t));
                for (int32_t type = 0; type < kMqbNoiseTypes; ++type) {
                    for (int32_t ch = 0; ch < int32_t(trackData.channels[type]) && ch < 16; ++ch) {
                        g_sink = g_sink + reader.GetNoiseHeader(trackData, type, ch).GetSeed();
                        uint32_t keys = reader.GetNoiseKeyCount(trackData, type, ch);
                        // The last key is the one furthest into the data: 5 keys give index 4.
                        // With none, the unsigned subtraction would wrap, hence the test.
                        if (keys > 0)
                            g_sink = g_sink + reader.GetNoiseKey(trackData, type, ch, int32_t(keys - 1)).GetTime();
                    }
                }
            }
            // Both lists draw on the heap being measured and are freed at the end of each cut. The
            // track list is filled by two collectors in turn.
            CPtrVector<MqbTrack> tracks(heap);
            CPtrVector<MqbResource> resources(heap);
            player.CollectTracksOfKind(1, &tracks);
            player.CollectResourcesOfKind(1, &resources);
            player.CollectBindingTracks(0, &tracks);
        }
        // A second reader on the prepared image, as a reloaded scene makes.
        CMqbReader again(image.data(), uint32_t(size), heap);
        // The first reader is still alive here, so two readers share one image.
        again.GetCut(0);
    }
    fuzzenv::CheckHeapsBack(before, "mqb");
    return 0;
}
