#include "menu/MenuTypes.h"
#include "menu/PrivacyPolicy.h"
#include "platform/reflect/TypeRegistry.h"
#include "tests/menu/MenuFixture.h"

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace
{

constexpr int kMissing = INT_MIN;    // a preference key that is not stored
constexpr float kKeep = -1.0f;       // the time scale is left as it was
constexpr float kRacesPanel = -2.0f; // stopped while the races panel shows, running when it is hidden
constexpr float kStartScale = 0.5f;  // a time scale no operation sets, so "left as it was" shows

// The shipped addresses (assets/settings/links.json).
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.gearhaul.trucks";
constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/dev?id=5700313618786177705";
constexpr const char* kFacebook = "https://www.facebook.com/gearhaulgames";
constexpr const char* kInstagram = "https://www.instagram.com/gearhaulgames";
constexpr const char* kYoutube = "https://www.youtube.com/@gearhaulgames?viewassubscriber";
constexpr const char* kPrivacy = "https://gearhaul.example.com/privacy-policy";

enum Saved
{
    NoSave,
    Saves,
};

// Every operation a menu button can bind, called through the menu's own type table. `given` sets values
// before the menu starts and again after; `then` lists what must differ afterwards, everything else must
// be as before: "+x" shown or set, "-x" hidden or cleared, "~x" flipped, "x=N" the value N.
struct Row
{
    const char* op;
    int arg;
    const char* given;
    const char* then;
    Saved saved;            // whether the progress record was written
    const char* scene = ""; // the scene asked for; "" none
    float timeScale = kKeep;
    const char* link = ""; // the address opened; "" none
};

// Columns: operation, argument, given, then, saved, scene asked for, time scale after, link opened.
const Row kRows[] = {
    // The showroom (the menu starts on truck 4: truckNum 3).
    {"IncreaseTruckNum", 0, "", "truckNum=4 showroom=5 flag=5 +previousArrow +nextArrow",
     Saves}, // steps on, shows and publishes it, both arrows pressable, saves
    {"IncreaseTruckNum", 0, "truckNum=15", "truckNum=16 showroom=17 flag=17 +previousArrow -nextArrow",
     Saves},                                            // onto the last truck: the next arrow is unavailable
    {"IncreaseTruckNum", 0, "truckNum=16", "", NoSave}, // truck 17 is the last: no wrap, no save
    {"DecreaseTruckNum", 0, "", "truckNum=2 showroom=3 flag=3 +previousArrow +nextArrow",
     Saves}, // steps back, shows and publishes, saves
    {"DecreaseTruckNum", 0, "truckNum=1", "truckNum=0 showroom=1 flag=1 -previousArrow +nextArrow",
     Saves},                                            // onto the first truck: the previous arrow is unavailable
    {"DecreaseTruckNum", 0, "truckNum=0", "", NoSave},  // truck 1 is the first: nothing at all
    {"SelectedTruck", 0, "", "+truckSelected", NoSave}, // the choice only, not saved
    // The rims: each button puts its own texture on the rim material and marks its own button, nothing else.
    {"GetJanta1", 0, "", "rim=1 rimMarker=1", NoSave}, // texture 1
    {"getJanta2", 0, "", "rim=2 rimMarker=2", NoSave}, // texture 2
    {"getJanta3", 0, "", "rim=3 rimMarker=3", NoSave}, // texture 3
    {"getJanta4", 0, "", "rim=4 rimMarker=4", NoSave}, // texture 4
    {"getJanta5", 0, "", "rim=5 rimMarker=5", NoSave}, // texture 5
    {"getJanta6", 0, "", "rim=6 rimMarker=6", NoSave}, // texture 6
    // Navigation.
    {"NavigateTo", 1, "", "target=-1280", NoSave},                // index 1: the screen to the right
    {"NavigateTo", 2, "", "target=1280", NoSave},                 // index 2: the screen to the left
    {"NavigateTo", 7, "target=1280", "target=0", NoSave},         // any other index: the main screen
    {"SetCameraTo", 2, "", "target=1280 container=1280", NoSave}, // there at once, without a glide
    {"OnShopClick", 0, "", "target=1280", NoSave},                // the shop is screen 2
    {"OnBackClick", 0, "target=-1280", "target=0", NoSave},       // back to the main screen
    // Panels.
    {"OpenControlPanel", 0, "", "+controlPanel", NoSave}, // no control chosen yet: the control choice first
    {"OpenControlPanel", 0, "controlSelected=1", "+gameModePanel", NoSave}, // chosen once: the game modes
    {"OpenGameModePanel", 0, "", "+gameModePanel -controlPanel", NoSave},   // leads on from the control choice
    {"CloseGameModePanel", 0, "", "-gameModePanel", NoSave},                // that panel only
    {"OpenSlalomsPanel", 0, "", "+slalomsPanel", NoSave},                   // that panel only
    {"CloseSlalomsPanel", 0, "", "-slalomsPanel", NoSave},                  // that panel only
    {"OpenRacesPanel", 0, "", "+racesPanel", NoSave},                       // neither time nor the lock overlays
    {"CloseRacesPanel", 0, "", "-racesPanel", NoSave},                      // time stays as the races toggle left it
    {"OpenRewardMenu", 0, "", "+rewardMenu", NoSave},                       // the video offer
    {"CloseRewardMenu", 0, "", "-rewardMenu", NoSave},                      // and closing it
    {"ExitTheGame", 0, "", "+quit", NoSave},                                // asks the platform to quit, saves nothing
    // Settings: the quality reaches the engine only through the settings toggle.
    {"ToggleSettingsMenu", 0, "", "~settingsPannel engineQuality=2 shadows=0", Saves},                 // High
    {"ToggleSettingsMenu", 0, "settingsbutton=0", "~settingsPannel engineQuality=0 shadows=0", Saves}, // Low
    {"ToggleSettingsMenu", 0, "settingsbutton=2", "~settingsPannel engineQuality=2 shadows=2", Saves}, // Ultra
    {"ToggleSettingsMenu", 0, "settingsbutton=5", "~settingsPannel", NoSave}, // unknown: no apply, no save
    {"ToggleSettingsButtonLow", 0, "", "+lowSettingsButton -highSettingsButton -ultraSettingsButton settingsbutton=0",
     Saves}, // records the choice, the engine waits for the toggle
    {"ToggleSettingsButtonHigh", 0, "settingsbutton=0",
     "-lowSettingsButton +highSettingsButton -ultraSettingsButton settingsbutton=1", Saves}, // High, one marker
    {"ToggleSettingsButtonUltra", 0, "", "-lowSettingsButton -highSettingsButton +ultraSettingsButton settingsbutton=2",
     Saves},                                                                                      // Ultra, one marker
    {"ToggleSettingsControllerButtons", 0, "", "Controller=0 -volanText +leftRightText", NoSave}, // the key only
    {"ToggleSettingsControllerVolan", 0, "", "Controller=1 +volanText -leftRightText", NoSave},   // the key only
    {"ToggleFirstSettingsControllerButtons", 0, "",
     "Controller=0 controlSelected=1 -volanHighlight +leftRightHighlight", NoSave}, // the first choice is kept
    {"ToggleFirstSettingsControllerVolan", 0, "", "Controller=1 controlSelected=1 +volanHighlight -leftRightHighlight",
     NoSave}, // the first choice is kept
    // Launches.
    {"SelectOpenWorldLevel", 0, "truckSelected=0", "", NoSave}, // no truck chosen in this visit: nothing at all
    {"SelectOpenWorldLevel", 0, "truckSelected=1", "+loadingScreenObj", NoSave, "OpenWorld",
     1}, // build index 2, no save; time runs so the races panel cannot freeze the open world
    {"ToShortSlalom", 0, "", "+shortLap -mediumLap -longLap", Saves, "Slalom", 1},  // exactly one course flag
    {"ToMediumSlalom", 0, "", "-shortLap +mediumLap -longLap", Saves, "Slalom", 1}, // exactly one course flag
    {"ToLongSlalom", 0, "", "-shortLap -mediumLap +longLap", Saves, "Slalom", 1},   // exactly one course flag
    {"ToRaceAndSave", 0, "", "+loadingScreenObj", Saves, "Race1", 1},               // behind the loading screen
    {"ToRace2AndSave", 0, "", "+loadingScreenObj", Saves, "Race2", 1},              // behind the loading screen
    {"ToRace3AndSave", 0, "", "+loadingScreenObj", Saves, "Race3", 1},              // behind the loading screen
    {"ToRace4AndSave", 0, "", "+loadingScreenObj", Saves, "Race4", 1},              // behind the loading screen
    {"ToRace5AndSave", 0, "", "", Saves, "Race5", 1},                               // at once, no loading screen
    {"ToRace6AndSave", 0, "", "", Saves, "Race6", 1},                               // at once
    {"ToRace7AndSave", 0, "", "", Saves, "Race7", 1},                               // at once
    {"ToRace8AndSave", 0, "", "", Saves, "Race8", 1},                               // at once
    {"ToPractice1AndSave", 0, "", "", Saves, "Practice1", 1},                       // at once
    {"ToPractice2AndSave", 0, "", "", Saves, "Practice2", 1},                       // at once
    {"ToogleRaceMenu", 0, "", "~racesPanel +race2LockedButton +race3LockedButton +race4LockedButton", NoSave, "",
     kRacesPanel}, // no race opened yet: every lock shows; time stops while the panel shows
    {"ToogleRaceMenu", 0, "UnlockedRace=3", "~racesPanel -race2LockedButton -race3LockedButton +race4LockedButton",
     NoSave, "", kRacesPanel}, // races 2 and 3 open
    {"ToogleRaceMenu", 0, "UnlockedRace=4", "~racesPanel -race2LockedButton -race3LockedButton -race4LockedButton",
     NoSave, "", kRacesPanel},                                                       // races 2 to 4 open
    {"ToogleRaceMenu", 0, "UnlockedRace=6", "~racesPanel", NoSave, "", kRacesPanel}, // 5 and more: locks as they were
    {"TooglePracticeMenu", 0, "", "~practicePanel", NoSave},                         // nothing else, not even time
    // Links: the shipped address, nothing else.
    {"RateGame", 0, "", "", NoSave, "", kKeep, kStorePage},      // the game's store page
    {"MoreGames", 0, "", "", NoSave, "", kKeep, kDeveloperPage}, // the maker's developer page
    {"Facebook", 0, "", "", NoSave, "", kKeep, kFacebook},       // the maker's Facebook page
    {"Instagram", 0, "", "", NoSave, "", kKeep, kInstagram},     // the maker's Instagram profile
    {"Youtube", 0, "", "", NoSave, "", kKeep, kYoutube},         // the maker's channel, as a subscriber
};

// What every run starts from, before the row's own values.
constexpr const char* kDefaults = "truckNum=3 settingsbutton=1 Controller=7 controlSelected=missing "
                                  "UnlockedRace=missing rim=0 rimMarker=0 engineQuality=1 shadows=1 container=0";

// The game's own table of the menu's types, through which the scene's buttons call the menu.
const gh::TypeInfo& menuType()
{
    static const gh::TypeRegistry registry = []
    {
        gh::TypeRegistry types;
        registerMenuTypes(types);
        return types;
    }();
    return *registry.find("MenuScene");
}

struct MenuOperationsTest : MenuTest
{
    // One thing a row can name, read and set as an integer (shown objects and set flags read 1).
    struct Knob
    {
        std::function<int()> get;
        std::function<void(int)> set;
        bool onOff = false; // an object or a flag: the runs start with all of them off, then all on
    };
    std::map<std::string, Knob> knobs;
    const gh::TypeInfo& type = menuType();

    void SetUp() override
    {
        MenuTest::SetUp();
        links = std::make_shared<gh::LinkOpener>(engine.log(), false);
        std::string error;
        ASSERT_TRUE(links->loadSettings(GEARHAUL_SOURCE_DIR "/assets/settings/links.json", error)) << error;
        engine.setService(links);
        using M = MenuScene;
        for (auto [name, field] : std::initializer_list<std::pair<const char*, gh::Handle<gh::SceneObject> M::*>>{
                 {"gameModePanel", &M::gameModePanel},
                 {"controlPanel", &M::controlPanel},
                 {"slalomsPanel", &M::slalomsPanel},
                 {"racesPanel", &M::racesPanel},
                 {"practicePanel", &M::practicePanel},
                 {"settingsPannel", &M::settingsPannel},
                 {"rewardMenu", &M::rewardMenu},
                 {"lowSettingsButton", &M::lowSettingsButton},
                 {"highSettingsButton", &M::highSettingsButton},
                 {"ultraSettingsButton", &M::ultraSettingsButton},
                 {"volanText", &M::volanText},
                 {"leftRightText", &M::leftRightText},
                 {"volanHighlight", &M::volanHighlight},
                 {"leftRightHighlight", &M::leftRightHighlight},
                 {"race2LockedButton", &M::race2LockedButton},
                 {"race3LockedButton", &M::race3LockedButton},
                 {"race4LockedButton", &M::race4LockedButton},
                 {"loadingScreenObj", &M::loadingScreenObj}})
            knobs[name] = {[this, f = field] { return (menu->*f)->activeSelf() ? 1 : 0; },
                           [this, f = field](int v) { (menu->*f)->setActive(v != 0); }, true};
        for (auto [name, flag] : {std::pair{"truckSelected", &M::truckSelected}, std::pair{"shortLap", &M::shortLap},
                                  std::pair{"mediumLap", &M::mediumLap}, std::pair{"longLap", &M::longLap}})
            knobs[name] = {[f = flag] { return *f ? 1 : 0; }, [f = flag](int v) { *f = v != 0; }, true};
        for (const char* key : {"Controller", "controlSelected", "UnlockedRace"})
            knobs[key] = {[this, key] { return prefs->hasKey(key) ? prefs->getInt(key) : kMissing; }, [this, key](int v)
                          { ASSERT_TRUE(v == kMissing ? prefs->deleteKey(key) : prefs->setInt(key, v)); }};
        knobs["truckNum"] = {[] { return SaveState::truckNum; }, [](int v) { SaveState::truckNum = v; }};
        knobs["settingsbutton"] = {[] { return SaveState::settingsbutton; },
                                   [](int v) { SaveState::settingsbutton = v; }};
        knobs["showroom"] = {[this] { return shownTruck(); }, [](int) {}};
        knobs["flag"] = {[] { return setFlags() == 1 ? MenuScene::firstSetTruck() : -1; }, [](int) {}};
        knobs["rim"] = {[this]
                        {
                            for (size_t i = 0; i < rims.size(); ++i)
                                if (rimMaterial->mainTexture == rims[i])
                                    return static_cast<int>(i) + 1;
                            return 0;
                        },
                        [this](int v)
                        { rimMaterial->mainTexture = v > 0 ? rims[static_cast<size_t>(v - 1)] : nullptr; }};
        knobs["rimMarker"] = {[this] { return markedRim(); },
                              [this](int v)
                              {
                                  for (size_t i = 0; i < rimMarkers.size(); ++i)
                                      rimMarkers[i]->setActive(static_cast<int>(i) + 1 == v);
                              }};
        for (auto [name, arrow] : {std::pair{"previousArrow", &previousArrow}, std::pair{"nextArrow", &nextArrow}})
            knobs[name] = {[a = arrow] { return (*a)->interactable ? 1 : 0; },
                           [a = arrow](int v) { (*a)->interactable = v != 0; }, true};
        knobs["target"] = {[this] { return static_cast<int>(type.field("desiredMenuPosition")->write(*menu)[0]); },
                           [this](int v) {
                               menu->NavigateTo(v < 0 ? 1 : v > 0 ? 2 : 0);
                           }};
        knobs["container"] = {[this] { return static_cast<int>(container->anchoredPosition.x); },
                              [this](int v) { container->anchoredPosition.x = static_cast<float>(v); }};
        auto* quality = engine.service<gh::QualitySettings>();
        knobs["engineQuality"] = {[quality] { return quality->qualityLevel(); },
                                  [quality](int v) { quality->setQualityLevel(v); }};
        knobs["shadows"] = {[quality] { return static_cast<int>(quality->shadows()); },
                            [quality](int v) { quality->setShadows(static_cast<gh::ShadowQuality>(v)); }};
        knobs["quit"] = {[this] { return engine.quitRequested() ? 1 : 0; }, [](int) {}};
    }

    Knob& knob(const std::string& name)
    {
        static Knob none{[] { return 0; }, [](int) {}};
        auto it = knobs.find(name);
        EXPECT_NE(it, knobs.end()) << "no value named " << name;
        return it == knobs.end() ? none : it->second;
    }
    void setAll(const std::string& values)
    {
        std::istringstream in(values);
        for (std::string word; in >> word;)
        {
            const size_t eq = word.find('=');
            const std::string value = word.substr(eq + 1);
            knob(word.substr(0, eq)).set(value == "missing" ? kMissing : std::stoi(value));
        }
    }
    std::map<std::string, int> snapshot()
    {
        std::map<std::string, int> out;
        for (auto& [name, k] : knobs)
            out[name] = k.get();
        return out;
    }

    // One run of a row: a fresh menu started from the row's values, every object and flag off (or on), the
    // operation, then each value, the save, the scene asked for, the time scale and the link checked.
    void run(const Row& row, bool on)
    {
        SCOPED_TRACE(std::string(row.op) + "(" + std::to_string(row.arg) + ") given \"" + row.given + "\", from all " +
                     (on ? "on" : "off"));
        engine.scenes().loadSceneNow("Menu");
        build();
        setAll(kDefaults);
        setAll(row.given);
        frames(1); // start-up
        for (auto& [name, k] : knobs)
            if (k.onOff)
                k.set(on ? 1 : 0);
        setAll(kDefaults);
        setAll(row.given);
        engine.time().setTimeScale(kStartScale);
        SaveManager::Instance->state->gold += 1; // any save now changes the entry
        const auto entry = prefs->rawValue("save");
        const size_t linksBefore = links->opened().size();
        const std::map<std::string, int> before = snapshot();

        const gh::OperationInfo* op = type.operation(row.op);
        ASSERT_TRUE(op) << "the menu binds no " << row.op;
        op->call(*menu, row.arg);

        std::map<std::string, int> expected = before;
        std::istringstream in(row.then);
        for (std::string word; in >> word;)
        {
            const std::string name = word[0] == '+' || word[0] == '-' || word[0] == '~' ? word.substr(1) : word;
            const size_t eq = name.find('=');
            knob(name.substr(0, eq)); // a misspelt name fails here
            int& value = expected[name.substr(0, eq)];
            value = word[0] == '+' ? 1 : word[0] == '-' ? 0 : word[0] == '~' ? !value : std::stoi(name.substr(eq + 1));
        }
        for (const auto& [name, value] : snapshot())
            EXPECT_EQ(value, expected[name]) << name;
        EXPECT_EQ(prefs->rawValue("save") != entry, row.saved == Saves) << "saved";
        const float scale = row.timeScale == kKeep         ? kStartScale
                            : row.timeScale == kRacesPanel ? (menu->racesPanel->activeSelf() ? 0.0f : 1.0f)
                                                           : row.timeScale;
        EXPECT_EQ(engine.time().timeScale(), scale) << "time scale";
        const std::vector<std::string> opened(links->opened().begin() + static_cast<long>(linksBefore),
                                              links->opened().end());
        EXPECT_EQ(opened, *row.link ? std::vector<std::string>{row.link} : std::vector<std::string>{}) << "links";

        const gh::Handle<MenuScene> staying(menu);
        frames(2);
        for (int i = 0; *row.scene && staying && i < 300; ++i)
        {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(staying ? std::string() : engine.activeScene().name(), row.scene) << "scene asked for";
        EXPECT_FALSE(engine.scenes().asyncLoadInProgress());
    }
};

TEST_F(MenuOperationsTest, EveryBoundOperationDoesWhatItsRowSays)
{
    for (const Row& row : kRows)
        for (bool on : {false, true})
            run(row, on);
}

TEST_F(MenuOperationsTest, EveryBoundOperationHasARow)
{
    std::set<std::string> covered;
    for (const Row& row : kRows)
        covered.insert(row.op);
    for (const gh::OperationInfo& op : type.operations)
        EXPECT_TRUE(covered.count(op.name)) << op.name << " is bound but has no row";
    EXPECT_EQ(covered.size(), type.operations.size()) << "a row names an operation the menu does not bind";
}

// The scene files and scripts name each truck's flag and showroom object, each rim texture and each quality
// marker one by one: every such name of the type table reaches its own member.
TEST_F(MenuTest, EachTruckRimAndQualityNameReachesItsOwnMember)
{
    const gh::TypeInfo& type = menuType();
    auto written = [&](const std::string& name)
    {
        const gh::FieldInfo* field = type.field(name);
        EXPECT_TRUE(field) << "no field " << name;
        return field ? field->write(*menu) : gh::Json();
    };
    const std::array<bool*, MenuScene::kTrucks> flags = {
        &MenuScene::truck1,  &MenuScene::truck2,  &MenuScene::truck3,  &MenuScene::truck4,  &MenuScene::truck5,
        &MenuScene::truck6,  &MenuScene::truck7,  &MenuScene::truck8,  &MenuScene::truck9,  &MenuScene::truck10,
        &MenuScene::truck11, &MenuScene::truck12, &MenuScene::truck13, &MenuScene::truck14, &MenuScene::truck15,
        &MenuScene::truck16, &MenuScene::truck17};
    for (int n = 1; n <= MenuScene::kTrucks; ++n)
    {
        const std::string truck = "truck" + std::to_string(n);
        SCOPED_TRACE(truck);
        showroom[static_cast<size_t>(n - 1)]->setName("showroom " + truck);
        EXPECT_EQ(written(n == 5 ? "truck5ImageOpenWolrd" : truck + "ImageOpenWorld"), "showroom " + truck);
        const gh::StaticInfo* flag = type.staticValue(truck);
        ASSERT_TRUE(flag);
        for (bool* f : flags)
            *f = false;
        ASSERT_TRUE(flag->set(gh::Json(true)));
        EXPECT_EQ(setFlags(), 1);
        EXPECT_TRUE(*flags[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(flag->get(), gh::Json(true));
    }
    for (size_t i = 0; i < rims.size(); ++i)
    {
        rims[i]->setAssetName("rim " + std::to_string(i + 1));
        EXPECT_EQ(written("texturaJanta" + std::to_string(i + 1)), "rim " + std::to_string(i + 1));
    }
    menu->lowSettingsButton->setName("low");
    menu->highSettingsButton->setName("high");
    menu->ultraSettingsButton->setName("ultra");
    for (const char* quality : {"low", "high", "ultra"})
        EXPECT_EQ(written(std::string(quality) + "SettingsButton"), quality);
}

// Start-up: the record is loaded from the store, the quality reaches the engine, the play panels are hidden,
// the stored control scheme shows its label and highlight. Every object starts shown, so what start-up leaves
// alone stays shown.
TEST_F(MenuTest, StartUpLoadsAppliesTheQualityHidesThePanelsAndShowsTheControlScheme)
{
    struct StartRow
    {
        int quality;
        int controller; // kMissing: never chosen
        int storedGold;
        int engineQuality;
        gh::ShadowQuality shadows;
        const char* markers;  // low, high, ultra shown
        const char* controls; // volanText, leftRightText, volanHighlight, leftRightHighlight shown
    };
    const StartRow rows[] = {
        {1, kMissing, 250, 2, gh::ShadowQuality::Disable, "010", "0101"}, // a first run: High, the buttons
        {0, 1, -40, 0, gh::ShadowQuality::Disable, "100", "1010"},        // Low and the wheel; negative gold shows
        {2, 0, 0, 2, gh::ShadowQuality::All, "001", "0101"},              // Ultra adds hard and soft shadows
        {9, 4, 7, 1, gh::ShadowQuality::HardOnly, "111", "1111"},         // unknown values change nothing
    };
    auto* quality = engine.service<gh::QualitySettings>();
    auto shown = [](std::initializer_list<gh::Handle<gh::SceneObject>*> objects)
    {
        std::string bits;
        for (auto* o : objects)
            bits += (*o)->activeSelf() ? '1' : '0';
        return bits;
    };
    for (const StartRow& row : rows)
    {
        SCOPED_TRACE("quality " + std::to_string(row.quality) + ", controller " + std::to_string(row.controller));
        engine.scenes().loadSceneNow("Menu");
        build();
        for (auto* o : {&menu->gameModePanel, &menu->controlPanel, &menu->slalomsPanel, &menu->racesPanel,
                        &menu->practicePanel, &menu->settingsPannel, &menu->rewardMenu, &menu->lowSettingsButton,
                        &menu->highSettingsButton, &menu->ultraSettingsButton, &menu->volanText, &menu->leftRightText,
                        &menu->volanHighlight, &menu->leftRightHighlight})
            (*o)->setActive(true);
        SaveState::settingsbutton = row.quality;
        ASSERT_TRUE(row.controller == kMissing ? prefs->deleteKey("Controller")
                                               : prefs->setInt("Controller", row.controller));
        quality->setQualityLevel(1);
        quality->setShadows(gh::ShadowQuality::HardOnly);
        SaveManager::Instance->state->gold = row.storedGold;
        SaveManager::Instance->Save();
        SaveManager::Instance->state->gold = 12345; // never stored: the start-up load replaces it
        MenuScene::truckSelected = true;
        frames(1);
        EXPECT_EQ(SaveManager::Instance->state->gold, row.storedGold);
        EXPECT_EQ(menu->goldText->text, std::to_string(row.storedGold));
        EXPECT_EQ(quality->qualityLevel(), row.engineQuality);
        EXPECT_EQ(quality->shadows(), row.shadows);
        EXPECT_EQ(shown({&menu->gameModePanel, &menu->controlPanel, &menu->slalomsPanel, &menu->racesPanel,
                         &menu->practicePanel, &menu->settingsPannel, &menu->rewardMenu}),
                  "0000000");
        EXPECT_EQ(shown({&menu->lowSettingsButton, &menu->highSettingsButton, &menu->ultraSettingsButton}),
                  row.markers);
        EXPECT_EQ(shown({&menu->volanText, &menu->leftRightText, &menu->volanHighlight, &menu->leftRightHighlight}),
                  row.controls);
        EXPECT_FALSE(MenuScene::truckSelected) << "a truck must be chosen again in each visit";
    }
}

// The game's links come from the shipped settings file and are the addresses the game ships.
TEST_F(MenuTest, ShippedLinksAreTheGamesAddresses)
{
    links = std::make_shared<gh::LinkOpener>(engine.log(), false);
    std::string error;
    ASSERT_TRUE(links->loadSettings(GEARHAUL_SOURCE_DIR "/assets/settings/links.json", error)) << error;
    engine.setService(links);
    const std::pair<const char*, const char*> addresses[] = {
        {"store", kStorePage},     {"developer", kDeveloperPage}, {"facebook", kFacebook},
        {"instagram", kInstagram}, {"youtube", kYoutube},         {"privacy", kPrivacy},
    };
    for (const auto& [name, address] : addresses)
        EXPECT_EQ(links->address(name), address) << name;
    EXPECT_EQ(std::string(kStorePage).rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
    EXPECT_EQ(std::string(kDeveloperPage).rfind("https://play.google.com/store/apps/dev?id=", 0), 0u);
    EXPECT_NE(std::string(kYoutube).find("?viewassubscriber"), std::string::npos);
    engine.activeScene().createObject("privacy").addComponent<PrivacyPolicy>().PrivacyPolicyButton();
    EXPECT_EQ(links->opened(), std::vector<std::string>{kPrivacy}) << "the privacy button opens the shipped page";
}

} // namespace
