#include "gameplay/CountdownSlalom.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "levels/LevelsTypes.h"
#include "levels/OpenWorldManager.h"
#include "levels/PracticeManager.h"
#include "levels/RaceManager.h"
#include "levels/SlalomManager.h"
#include "platform/app/LinkOpener.h"
#include "platform/reflect/TypeRegistry.h"
#include "tests/support/GameFixture.h"

#include <functional>
#include <set>

namespace
{

// The state every run starts from, before the operation.
constexpr int kStoredGold = 100;        // the gold in the stored record: what is left when nothing saves
constexpr int kRecordGold = 250;        // the gold in the record in memory: what a save stores
constexpr int kTotal = 1000;            // the running gold total
constexpr int kRewarded = kTotal + 300; // the total after a won race's reward
constexpr int kScore = 40;              // the level score
constexpr int kUnlocked = 3;            // "UnlockedRace"
constexpr float kKeep = -1.0f;          // the time scale is left as it was
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.gearhaul.trucks";

enum Kind
{
    OpenWorld,
    Slalom,
    Practice,
    Race,
};

enum Start
{
    Paused,  // the pause panel shown and time stopped
    Running, // the panel hidden and time running
};

enum Panel
{
    Hidden,
    Shown,
    AsItWas,
};

// Every operation the four level managers bind, called through the manager's own type table, from a level
// scene of the manager's kind, from an open pause panel with time stopped or from a running level.
struct Row
{
    Kind manager;
    const char* op;
    Start from;
    int gold;          // the stored record's gold afterwards
    const char* scene; // the scene asked for; "" none
    float timeScale;
    Panel pausePanel = AsItWas;
    int levelScore = kScore;
    int total = kTotal;
    int unlocked = kUnlocked;
    const char* link = ""; // the address opened; "" none
};

// Columns: manager, operation, starting from, stored gold after, scene asked for, time scale after, pause
// panel after, level score after, running total after, "UnlockedRace" after, link opened.
const Row kRows[] = {
    // The open world ("OpenWorld").
    {OpenWorld, "TogglePauseMenu", Running, kStoredGold, "", 0, Shown},      // pausing stops time
    {OpenWorld, "TogglePauseMenu", Paused, kStoredGold, "", 1, Hidden},      // resuming lets it run
    {OpenWorld, "ToMenuAndSave", Paused, kRecordGold, "Menu", 1},            // leaving the pause: time runs, saved
    {OpenWorld, "RestartLevelAndSave", Paused, kRecordGold, "OpenWorld", 1}, // reloads by its own name, saved
    // The slalom ("Slalom").
    {Slalom, "TogglePauseMenu", Running, kStoredGold, "", 0, Shown},        // pausing stops time
    {Slalom, "TogglePauseMenu", Paused, kStoredGold, "", 1, Hidden},        // resuming lets it run
    {Slalom, "ExitSlalom", Paused, kRecordGold, "Menu", 1, AsItWas, 0},     // score cleared, saved
    {Slalom, "RestartLevel", Paused, kStoredGold, "Slalom", 1, AsItWas, 0}, // score cleared, nothing saved
    {Slalom, "RateGame", Running, kStoredGold, "", kKeep, AsItWas, kScore, kTotal, kUnlocked,
     kStorePage}, // only the store page
    // A practice circuit ("Practice2").
    {Practice, "OpenPausePanel", Running, kStoredGold, "", 0, Shown},    // pausing stops time
    {Practice, "ClosePausePanel", Paused, kStoredGold, "", 1, Hidden},   // resuming lets it run
    {Practice, "RestartPractice1", Paused, kRecordGold, "Practice1", 1}, // a fixed name, not its own
    {Practice, "RestartPractice2", Paused, kRecordGold, "Practice2", 1}, // a fixed name
    {Practice, "ToMainMenu", Paused, kRecordGold, "Menu", 1},            // leaving the pause: time runs, saved
    // A race ("Race3"); going on pays the reward into the running total and the saved gold, and raises
    // "UnlockedRace" (3) to the race opened, never lowering it.
    {Race, "OpenPausePanel", Running, kStoredGold, "", 0, Shown},  // pausing stops time
    {Race, "ClosePausePanel", Paused, kStoredGold, "", 1, Hidden}, // resuming lets it run
    {Race, "ToMainMenu", Paused, kRecordGold, "Menu", 1},          // leaving the pause: time runs, saved
    {Race, "RateGame", Running, kStoredGold, "", kKeep, AsItWas, kScore, kTotal, kUnlocked,
     kStorePage},                                                                    // only the store page
    {Race, "StopMusic", Running, kStoredGold, "", kKeep},                            // no save, no scene, no time
    {Race, "StartMusic", Running, kStoredGold, "", kKeep},                           // no save, no scene, no time
    {Race, "ToRace2", Paused, kRewarded, "Race2", 1, AsItWas, kScore, kRewarded},    // paid; 3 is not lowered to 2
    {Race, "ToRace3", Paused, kRewarded, "Race3", 1, AsItWas, kScore, kRewarded},    // paid; 3 already open
    {Race, "ToRace4", Paused, kRewarded, "Race4", 1, AsItWas, kScore, kRewarded, 4}, // paid; race 4 opened
    {Race, "ToRace5", Paused, kRewarded, "Race5", 1, AsItWas, kScore, kRewarded, 5}, // paid; race 5 opened
    {Race, "ToRace6", Paused, kRewarded, "Race6", 1, AsItWas, kScore, kRewarded, 6}, // paid; race 6 opened
    {Race, "ToRace7", Paused, kRewarded, "Race7", 1, AsItWas, kScore, kRewarded, 7}, // paid; race 7 opened
    {Race, "ToRace8", Paused, kRewarded, "Race8", 1, AsItWas, kScore, kRewarded, 8}, // paid; race 8 opened
    {Race, "ToMenuFinishedAllRaces", Paused, kRewarded, "Menu", 1, AsItWas, kScore, kRewarded,
     5},                                                     // paid; back to the menu with race 5 opened
    {Race, "RestartRace", Paused, kRecordGold, "Race1", 1},  // saved, no reward, no unlocking
    {Race, "RestartRace2", Paused, kRecordGold, "Race2", 1}, // each restart loads its own race
    {Race, "RestartRace3", Paused, kRecordGold, "Race3", 1}, // by name
    {Race, "RestartRace4", Paused, kRecordGold, "Race4", 1}, // by name
    {Race, "RestartRace5", Paused, kRecordGold, "Race5", 1}, // by name
    {Race, "RestartRace6", Paused, kRecordGold, "Race6", 1}, // by name
    {Race, "RestartRace7", Paused, kRecordGold, "Race7", 1}, // by name
    {Race, "RestartRace8", Paused, kRecordGold, "Race8", 1}, // by name
};

// A manager kind: the scene it runs in, its entry in the game's type table, and how to add it with its pause
// panel.
struct Manager
{
    const char* scene;
    const gh::TypeInfo& type;
    std::function<gh::Component&(gh::SceneObject&, gh::Handle<gh::SceneObject>)> add;
};

const gh::TypeRegistry& levelTypes()
{
    static const gh::TypeRegistry registry = []
    {
        gh::TypeRegistry types;
        registerLevelsTypes(types);
        return types;
    }();
    return registry;
}

template <typename M> Manager manager(const char* scene, const char* name, gh::Handle<gh::SceneObject> M::*pause)
{
    return {scene, *levelTypes().find(name),
            [pause](gh::SceneObject& o, gh::Handle<gh::SceneObject> panel) -> gh::Component&
            {
                auto& c = o.addComponent<M>();
                c.*pause = panel;
                return c;
            }};
}

struct LeavingTest : GameFixture
{
    const Manager managers[4] = {manager("OpenWorld", "OpenWorldManager", &OpenWorldManager::pauseMenu),
                                 manager("Slalom", "SlalomManager", &SlalomManager::pauseMenu),
                                 manager("Practice2", "PracticeManager", &PracticeManager::pausePanel),
                                 manager("Race3", "RaceManager", &RaceManager::pausePanel)};
    std::shared_ptr<gh::LinkOpener> links = std::make_shared<gh::LinkOpener>(engine.log(), false);

    void SetUp() override
    {
        GameFixture::SetUp();
        std::string error;
        ASSERT_TRUE(links->loadSettings(GEARHAUL_SOURCE_DIR "/assets/settings/links.json", error)) << error;
        engine.setService(links);
        CountdownSlalom::runOver = false;
    }

    int storedGold() const
    {
        return Helper::Deserialize<SaveState>(Helper::Decrypt(prefs->getString("save").value_or(""))).gold;
    }

    // One row: a fresh level scene with its manager started, the starting state, the operation, then what
    // follows. The menu's choices (the truck, the slalom course) must survive every operation.
    void run(const Row& row)
    {
        const Manager& kind = managers[row.manager];
        const bool paused = row.from == Paused;
        SCOPED_TRACE(std::string(kind.scene) + " " + row.op + (paused ? " from the pause panel" : ""));
        engine.scenes().loadSceneNow(kind.scene);
        auto pause = make("pause panel", false);
        gh::Component& component = kind.add(engine.activeScene().createObject("manager"), pause);
        frames(1); // start-up
        MenuScene::setTruckFlag(5);
        MenuScene::shortLap = false;
        MenuScene::mediumLap = true;
        MenuScene::longLap = false;
        SaveManager::Instance->state->gold = kStoredGold;
        SaveManager::Instance->Save();
        SaveManager::Instance->state->gold = kRecordGold;
        TotalScoreOpenWorld::totalScoreOpenWorld = kTotal;
        ScoringSystem::levelScore = kScore;
        ASSERT_TRUE(prefs->setInt("UnlockedRace", kUnlocked));
        pause->setActive(paused);
        engine.time().setTimeScale(paused ? 0.0f : 1.0f);
        const size_t linksBefore = links->opened().size();

        const gh::OperationInfo* op = kind.type.operation(row.op);
        ASSERT_TRUE(op) << "the manager binds no " << row.op;
        op->call(component, 0);

        EXPECT_EQ(storedGold(), row.gold) << "the stored record";
        EXPECT_EQ(engine.time().timeScale(), row.timeScale == kKeep ? (paused ? 0.0f : 1.0f) : row.timeScale);
        EXPECT_EQ(pause->activeSelf(), row.pausePanel == AsItWas ? paused : row.pausePanel == Shown) << "pause panel";
        EXPECT_EQ(ScoringSystem::levelScore, row.levelScore) << "level score";
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, row.total) << "running total";
        EXPECT_EQ(prefs->getInt("UnlockedRace"), row.unlocked);
        EXPECT_EQ(MenuScene::firstSetTruck(), 5);
        EXPECT_TRUE(MenuScene::mediumLap && !MenuScene::shortLap && !MenuScene::longLap);
        const std::vector<std::string> opened(links->opened().begin() + static_cast<long>(linksBefore),
                                              links->opened().end());
        EXPECT_EQ(opened, *row.link ? std::vector<std::string>{row.link} : std::vector<std::string>{}) << "links";
        const gh::Handle<gh::Component> staying(&component);
        frames(1); // a load by name takes effect at the end of the frame
        EXPECT_EQ(staying ? std::string() : engine.activeScene().name(), row.scene) << "scene asked for";
    }
};

TEST_F(LeavingTest, EveryBoundOperationDoesWhatItsRowSays)
{
    for (const Row& row : kRows)
        run(row);
}

TEST_F(LeavingTest, EveryBoundOperationHasARow)
{
    for (int k = OpenWorld; k <= Race; ++k)
    {
        std::set<std::string> covered;
        for (const Row& row : kRows)
            if (row.manager == k)
                covered.insert(row.op);
        for (const gh::OperationInfo& op : managers[k].type.operations)
            EXPECT_TRUE(covered.count(op.name)) << managers[k].scene << ": " << op.name << " has no row";
        EXPECT_EQ(covered.size(), managers[k].type.operations.size()) << managers[k].scene << ": a row too many";
    }
}

} // namespace
