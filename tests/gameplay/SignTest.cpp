/*
 * Drives a breakable sign through scripted collisions and checks how often its impact sound plays
 * and in which frame it disappears. Each table row gets a sign of its own, and hits are handed
 * straight to its collision callback instead of coming from physics. The mixer's play log gives
 * the sound count, while a handle to the sign's object tells when it is gone.
 */
#include "GameplayFixture.h"
#include "gameplay/DestroySign.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Events.h"
#include "platform/core/internal/EngineAccess.h"

#include <algorithm>

namespace
{

struct SignTest : GameplayFixture
{
    static constexpr float kFrame = 0.1f;
    std::shared_ptr<gh::AudioClip> impact = std::make_shared<gh::AudioClip>(std::vector<float>(441, 0.1f));

    void SetUp() override
    {
        GameplayFixture::SetUp();
        impact->setAssetName("sign-hit");
    }
    // The clip is assigned while the object is still inactive, so the sign is fully wired before
    // setActive(true).
    DestroySign& sign()
    {
        auto& o = *make("Sign", false);
        o.addComponent<gh::AudioSource>();
        auto& s = o.addComponent<DestroySign>();
        s.impact = impact;
        o.setActive(true);
        return s;
    }
    static void hit(DestroySign& s, gh::SceneObject& by)
    {
        gh::Collision c;
        c.other = gh::handleOf(&by);
        s.onCollisionEnter(c);
    }
    // Name, one-shot flag and volume must all match, so an impact played at another volume counts
    // as missing.
    int impactsPlayed() const
    {
        return static_cast<int>(std::count_if(mixer->played().begin(), mixer->played().end(),
                                              [](const gh::PlayRecord& r)
                                              { return r.clip == "sign-hit" && r.oneShot && r.volume == 0.5f; }));
    }
};

TEST_F(SignTest, EveryHitSoundsAndTheSignGoesHalfASecondAfterTheFirst)
{
    struct Hit
    {
        int beforeFrame; // frames of 0.1 s run since the sign started
        gh::SceneObject* by;
    };
    struct Row
    {
        std::vector<Hit> hits;
        int sounds;
        int goneAfter; // frames until the sign is gone; 0: it stays
    };
    const auto rows = [this]
    {
        return std::vector<Row>{
            {{{1, truck}}, 1, 6},                  // one hit: gone 0.5 s later
            {{{1, truck}, {3, truck}}, 2, 6},      // a second hit sounds again and does not put the removal off
            {{{1, truck}, {1, wheelLeft}}, 1, 6},  // two contacts in one frame are one hit
            {{{1, crate}}, 0, 0},                  // a hit by anything else does nothing
            {{{1, crate}, {4, wheelRight}}, 1, 9}, // and starts no removal
        };
    };
    const std::vector<Row> table = rows();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const Row& row = table[i];
        SCOPED_TRACE("row " + std::to_string(i));
        mixer->clearPlayed();
        DestroySign& s = sign();
        // The reference s dangles once the sign is destroyed, so the handle is tested before every
        // hit.
        gh::Handle<gh::SceneObject> handle(&s.object());
        int goneAfter = 0;
        for (int frame = 0; frame < 12; ++frame)
        {
            for (const Hit& h : row.hits)
                if (h.beforeFrame == frame && handle)
                    hit(s, *h.by);
            EXPECT_LE(gh::EngineAccess::delayedCallCount(engine), 1u) << "one removal at most";
            frames(1, kFrame);
            // Frames count from 1 here: a hit before frame 1 plus five frames of 0.1 s gives 6.
            if (!handle && goneAfter == 0)
                goneAfter = frame + 1;
        }
        EXPECT_EQ(impactsPlayed(), row.sounds);
        EXPECT_EQ(goneAfter, row.goneAfter);
        // A row without a removal leaves its sign standing, so it is destroyed before the next
        // row.
        if (handle)
            handle->destroy();
        frames(1, kFrame);
    }
}

} // namespace
