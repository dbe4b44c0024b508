/*
 * Checks audio playback by arithmetic on the mixed samples, with no sound device. Sources in a
 * scene play clips, running a frame makes the mixer produce that frame's samples, and tests read
 * them from lastMix before the next frame replaces them. Clips of one constant level make sums and
 * volumes predictable. Other tests compare sounds synthesised piece by piece with the same sounds
 * made in full, and check the asset registry, where files and built-in sounds share the same
 * names.
 */
#include "content/ContentAssets.h"
#include "content/SoundSynth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>

namespace
{

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = gh::AudioClip::kSampleRate;

// A clip of `seconds` holding one level throughout, so mixed sums are easy to predict.
std::shared_ptr<gh::AudioClip> level(float value, float seconds)
{
    return std::make_shared<gh::AudioClip>(std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

struct MixerFixture : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<gh::AudioMixer> mixer = std::make_shared<gh::AudioMixer>();
    double heard = 0.0; // sum of every sample mixed by frames()

    MixerFixture()
    {
        engine.log().setEcho(false);
        engine.setService(mixer);
        engine.addSystem(*mixer);
    }

    gh::AudioSource& source(const std::string& name)
    {
        return engine.activeScene().createObject(name).addComponent<gh::AudioSource>();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            engine.runFrame(kFrame);
            const auto& mix = mixer->lastMix();
            // Added up per frame because lastMix holds a single frame; the 0.0 start value makes
            // the sum run in double, so thousands of small samples lose little precision.
            heard += std::accumulate(mix.begin(), mix.end(), 0.0);
        }
    }
    [[nodiscard]] bool lastFrameSilent() const
    {
        const auto& mix = mixer->lastMix();
        // Exact comparison works because a mix without voices is plain zeros. An empty mix counts
        // as silent too.
        return std::all_of(mix.begin(), mix.end(), [](float v) { return v == 0.0f; });
    }
};

TEST_F(MixerFixture, TheSilentDeviceMixesExactlyTheFramesLength)
{
    frames(60);
    // One second in 60 steps must give exactly one second of samples, so rounding 1/60 must not
    // lose or add a sample.
    EXPECT_EQ(mixer->framesMixed(), kRate);
    EXPECT_FALSE(mixer->hasDevice());
}

TEST_F(MixerFixture, AOneShotPlaysOnceAtItsVolume)
{
    auto& horn = source("horn");
    horn.volume = 0.5f;
    horn.playOneShot(level(0.4f, 0.1f), 0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(mixer->lastMix().front(), 0.4f * 0.5f * 0.5f);
    frames(30);
    EXPECT_TRUE(lastFrameSilent());
    EXPECT_EQ(mixer->voiceCount(), 0u);
    // The clip has 4410 samples, mixed at 0.1 each, so the sum is 441; playing it twice would give
    // 882.
    EXPECT_NEAR(heard, 0.1 * kRate * 0.1, 1.0) << "every sample once, no more";
    ASSERT_EQ(mixer->played().size(), 1u);
    EXPECT_TRUE(mixer->played()[0].oneShot);
    EXPECT_FALSE(horn.isPlaying()) << "a one-shot is not the main clip";
}

TEST_F(MixerFixture, TheMainClipPlaysToItsEndUnlessItLoops)
{
    auto& chime = source("chime");
    chime.clip = level(0.25f, 0.1f);
    chime.play();
    EXPECT_TRUE(chime.isPlaying());
    // The clip lasts six frames: three frames reach its middle, at 3 * 735 = 2205 samples or 0.05
    // s, and four more go one frame past its end.
    frames(3);
    EXPECT_TRUE(chime.isPlaying());
    EXPECT_NEAR(chime.time(), 3 * 735.0f / kRate, 1e-4f);
    frames(4);
    EXPECT_FALSE(chime.isPlaying());
    EXPECT_NEAR(heard, 0.25 * 0.1 * kRate, 1.0);
}

TEST_F(MixerFixture, ALoopingSourceKeepsPlayingAndStopStopsIt)
{
    auto& engineHum = source("engine");
    engineHum.clip = level(0.3f, 0.05f);
    engineHum.loop = true;
    engineHum.play();
    frames(60); // twenty times the clip's length
    EXPECT_TRUE(engineHum.isPlaying());
    EXPECT_TRUE(std::all_of(mixer->lastMix().begin(), mixer->lastMix().end(),
                            [](float v) { return std::abs(v - 0.3f) < 1e-6f; }));
    engineHum.stop();
    EXPECT_FALSE(engineHum.isPlaying());
    // isPlaying changes at once, but lastMix keeps the old samples until another frame is mixed.
    frames(1);
    EXPECT_TRUE(lastFrameSilent());
}

TEST_F(MixerFixture, TwoSourcesMixUnderTheMasterVolume)
{
    auto& a = source("a");
    a.clip = level(0.25f, 1.0f);
    auto& b = source("b");
    b.clip = level(0.5f, 1.0f);
    b.volume = 0.5f;
    a.play();
    b.play();
    frames(1);
    // 0.25 + 0.5 * 0.5. Index 100 is arbitrary, as both clips are constant.
    EXPECT_FLOAT_EQ(mixer->lastMix()[100], 0.5f);
    mixer->setMasterVolume(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(mixer->lastMix()[100], 0.25f);
    // Loud sums are clamped, not wrapped.
    mixer->setMasterVolume(1.0f);
    b.volume = 4.0f;
    frames(1);
    // The sum is 0.25 + 0.5 * 4 = 2.25. Were the volume itself capped at 1, the result would be
    // 0.75, so this shows that the mix is what gets limited.
    EXPECT_FLOAT_EQ(mixer->lastMix()[100], 1.0f);
}

TEST_F(MixerFixture, PlayRestartsAndADestroyedOrDisabledSourceFallsSilent)
{
    auto& a = source("a");
    a.clip = level(0.2f, 1.0f);
    a.loop = true;
    a.play();
    frames(5);
    a.play();
    EXPECT_EQ(a.time(), 0.0f);
    EXPECT_EQ(mixer->voiceCount(), 1u) << "restarting does not add a second voice";
    a.object().setActive(false);
    EXPECT_FALSE(a.isPlaying());
    a.object().setActive(true);
    a.play();
    a.object().destroy();
    // destroy takes effect at the end of a frame, so the second frame is the one sure to be mixed
    // without the source.
    frames(2);
    EXPECT_TRUE(lastFrameSilent());
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(MixerFixture, PitchChangesHowFastTheClipRuns)
{
    auto& a = source("a");
    a.clip = level(0.2f, 0.1f);
    a.pitch = 2.0f;
    a.play();
    frames(4); // 0.067 s at double speed is past the 0.1 s clip
    // At normal speed the clip would last six frames and still be playing here.
    EXPECT_FALSE(a.isPlaying());
}

// Every built-in sound, by its synthesiser.
const std::pair<const char*, std::shared_ptr<gh::AudioClip> (*)()> kBuiltInSounds[] = {
    {"engine", gh::SoundSynth::engineHum},
    {"skid", gh::SoundSynth::skid},
    {"collision", gh::SoundSynth::collisionThump},
    {"coin", gh::SoundSynth::coinChime},
    {"bell", gh::SoundSynth::pumpBell},
    {"music", gh::SoundSynth::musicLoop},
};

// A mixer on its silent device with one source playing `clip` at `pitch`.
struct OnePlayer
{
    gh::Engine engine;
    std::shared_ptr<gh::AudioMixer> mixer = std::make_shared<gh::AudioMixer>();
    gh::AudioSource* player = nullptr;

    OnePlayer(std::shared_ptr<gh::AudioClip> clip, float pitch)
    {
        engine.log().setEcho(false);
        engine.setService(mixer);
        engine.addSystem(*mixer);
        player = &engine.activeScene().createObject("player").addComponent<gh::AudioSource>();
        player->clip = std::move(clip);
        player->loop = true;
        player->pitch = pitch;
        player->play();
    }
    // Every frame's mix, one after the other.
    std::vector<float> frames(int n)
    {
        std::vector<float> heard;
        for (int i = 0; i < n; ++i)
        {
            engine.runFrame(kFrame);
            heard.insert(heard.end(), mixer->lastMix().begin(), mixer->lastMix().end());
        }
        return heard;
    }
};

TEST(SynthesisedSounds, AreMadeInPiecesAsTheMixerReachesThemAndSoundTheSameAsMadeAtOnce)
{
    for (const auto& [name, make] : kBuiltInSounds)
    {
        // samples() makes the whole sound, which is copied into a plain clip; this is the
        // reference the piecewise clip must match exactly.
        const auto atOnce = std::make_shared<gh::AudioClip>(make()->samples());
        const auto inPieces = make();
        ASSERT_EQ(inPieces->samplesMade(), 0u) << name << ": nothing is made before it plays";
        (void)OnePlayer(inPieces, 1.0f).frames(1);
        // A frame needs about 735 samples, and a fiftieth of the eight-second music is 7056. For a
        // sound shorter than about 0.8 s a fiftieth is less than one frame, so the check would
        // fail there.
        if (std::string(name) == "music")
        {
            EXPECT_LT(inPieces->samplesMade(), inPieces->sampleCount() / 50)
                << "the first frame makes only the start of the music";
        }
        EXPECT_GE(inPieces->samplesMade(), 736u) << name << ": one frame's samples are made";
        // Odd pitches read between the made blocks; 600 frames go round the eight-second music loop.
        for (const float pitch : {1.0f, 1.37f, 0.61f})
            EXPECT_EQ(OnePlayer(make(), pitch).frames(600), OnePlayer(atOnce, pitch).frames(600))
                << name << " at pitch " << pitch;
        // This clip was begun by the one-frame player and is completed here, so joining the pieces
        // must leave no trace in the values.
        EXPECT_EQ(inPieces->samples(), atOnce->samples()) << name;
    }
}

TEST(SynthesisedSounds, AClipReadFromTwoThreadsAtOnceIsMadeOnceAndTheSame)
{
    // The scene loader's thread may hold a clip the main thread plays.
    const auto atOnce = gh::SoundSynth::musicLoop()->samples();
    const auto clip = gh::SoundSynth::musicLoop();
    // Asks for the clip in growing steps of 5000 while the main thread asks for all of it, so both
    // may need the same block at the same time.
    std::thread reader(
        [&]
        {
            for (size_t end = 0; end < clip->sampleCount(); end += 5000)
                (void)clip->prepare(end);
        });
    const std::vector<float> read = clip->samples();
    // The thread refers to `clip`, and destroying a thread that was not joined ends the program.
    reader.join();
    EXPECT_EQ(read, atOnce);
}

TEST(SynthesisedSounds, AClipMadeInBlocksHandsEachBlockOverOnceAndInOrder)
{
    std::vector<std::pair<size_t, size_t>> calls;
    // Ten samples in blocks of four, each sample holding its own index, so a block written to the
    // wrong place shows up in the values.
    const gh::AudioClip clip(10, 4,
                             [&](size_t begin, std::span<float> out)
                             {
                                 calls.emplace_back(begin, out.size());
                                 for (size_t k = 0; k < out.size(); ++k)
                                     out[k] = static_cast<float>(begin + k);
                             });
    EXPECT_EQ(clip.sampleCount(), 10u);
    EXPECT_EQ(clip.prepare(1).size(), 4u) << "whole blocks";
    EXPECT_EQ(clip.prepare(3).size(), 4u) << "made already";
    // A request past the end is cut to the clip's length. It makes the two remaining blocks, the
    // last with just the 2 samples left over.
    EXPECT_EQ(clip.prepare(99).size(), 10u);
    EXPECT_EQ(clip.samples(), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(calls, (std::vector<std::pair<size_t, size_t>>{{0, 4}, {4, 4}, {8, 2}}));
}

// Writes a WAV file with the plain 44-byte header and 16-bit samples, interleaved by channel. The
// numbers go out in the machine's byte order, which matches the format on little-endian machines.
void writeWav16(const std::filesystem::path& path, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame across the channels: 88200 and 4 for stereo at 22050
    // Hz.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

struct SoundAssets : ::testing::Test
{
    // Process id and test name keep tests that run side by side out of each other's folder, which
    // TearDown deletes whole.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gh_audio_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir / "sounds"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SoundAssets, AWavFileIsReadAsMonoAtTheMixRate)
{
    // Half a second of stereo at 22050 Hz: left at half level, right silent.
    std::vector<std::int16_t> frames;
    for (int i = 0; i < 11025; ++i)
    {
        // 16384 / 32768 is 0.5; averaged with the silent right channel, the mono clip is expected
        // at 0.25.
        frames.push_back(16384);
        frames.push_back(0);
    }
    writeWav16(dir / "sounds" / "horn.wav", 22050, 2, frames);
    gh::AssetRegistry assets(dir.string());
    gh::registerAudioAssets(assets, contentAssets().sounds);
    std::string error;
    auto clip = assets.get<gh::AudioClip>("sounds/horn", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    EXPECT_NEAR(clip->samples()[clip->samples().size() / 2], 0.25f, 0.01f);
}

TEST_F(SoundAssets, TheBuiltInSoundsAreThereAndBadNamesAreRefused)
{
    // 100 samples at the mix rate need no resampling, so a size of 100 later identifies the file
    // and not the built-in sound.
    std::vector<std::int16_t> silence(100, 0);
    writeWav16(dir / "sounds" / "coin.wav", 44100, 1, silence); // a file wins over the built-in sound
    gh::AssetRegistry assets(dir.string());
    gh::registerAudioAssets(assets, contentAssets().sounds);
    for (const char* name : {"sounds/engine", "sounds/skid", "sounds/collision", "sounds/bell", "sounds/music"})
    {
        auto clip = assets.get<gh::AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.3f) << name;
        const auto [lo, hi] = std::minmax_element(clip->samples().begin(), clip->samples().end());
        EXPECT_GT(*hi, 0.05f) << name << " is audible";
        EXPECT_GE(*lo, -1.0f) << name;
        EXPECT_LE(*hi, 1.0f) << name;
    }
    EXPECT_EQ(assets.get<gh::AudioClip>("sounds/coin")->samples().size(), 100u);
    // Built-in sounds are made when first asked for, so a file that appears before then still wins.
    gh::AssetRegistry later(dir.string());
    gh::registerAudioAssets(later, contentAssets().sounds);
    writeWav16(dir / "sounds" / "skid.wav", 44100, 1, silence);
    EXPECT_EQ(later.get<gh::AudioClip>("sounds/skid")->samples().size(), 100u);

    std::string error;
    EXPECT_FALSE(assets.get<gh::AudioClip>("sounds/missing", &error));
    EXPECT_NE(error.find("no file"), std::string::npos) << error;
    EXPECT_FALSE(assets.get<gh::AudioClip>("../../etc/passwd", &error));
    EXPECT_NE(error.find("not a name inside the asset folder"), std::string::npos) << error;
}

TEST_F(SoundAssets, LoadingABuiltInSoundSynthesisesNothingUntilItIsRead)
{
    gh::AssetRegistry assets(dir.string());
    gh::registerAudioAssets(assets, contentAssets().sounds);
    for (const auto& entry : kBuiltInSounds)
    {
        const std::string name = std::string("sounds/") + entry.first;
        const auto clip = assets.get<gh::AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->samplesMade(), 0u) << name;
        // The length comes without synthesis; a second clip, made in full, supplies the true
        // count.
        EXPECT_EQ(clip->sampleCount(), entry.second()->samples().size()) << name << ": its length is known";
        const size_t read = clip->samples().size();
        EXPECT_EQ(clip->samplesMade(), read) << name << ": reading it makes it";
    }
}

} // namespace
