/*
 * Writes scene and prefab files as JSON into a scratch folder, builds scenes from them with
 * SceneFileReader, and checks the resulting objects or the error text. The fixture registers the
 * component types Wheel and Truck before it makes the reader; build returns the scene, while
 * loadError runs the same build and returns only the message. Most cases look for a fragment of
 * the message, so that paths and quoted values around it may vary. Two tests stand apart from the
 * fixture: one reads broken assets from the source tree, the other calls operations, fields and
 * statics through the type table without a file.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using gh::Json;

class Wheel : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Wheel>& t) { t.field("radius", &Wheel::radius); }
    float radius = 0.5f;
};

// Brings together the kinds of member these tests need: numbers, text, a vector, handles to an
// object and to components, a fixed-size array, operations with and without an argument, a static
// and a check of the whole component.
class Truck : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Truck>& t)
    {
        t.field("topSpeed", &Truck::topSpeed)
            .field("gears", &Truck::gears)
            .field("label", &Truck::label)
            .field("offset", &Truck::offset)
            .field("driver", &Truck::driver)
            .field("wheels", &Truck::wheels)
            .field("front", &Truck::front)
            .operation("Honk", &Truck::Honk)
            .operation("Shift", &Truck::Shift)
            .staticField("horns", &Truck::horns)
            .check(
                [](Truck& t, gh::LoadContext& ctx)
                {
                    // The context names only the component here ("field 'Truck'"), so the message
                    // has to say topSpeed itself. A file that leaves topSpeed out passes with the
                    // default of 100. std::to_string prints 0 as 0.000000, which is why the test
                    // compares only the text up to "above 0".
                    if (t.topSpeed <= 0.0f)
                        ctx.fail("topSpeed must be above 0, got " + std::to_string(t.topSpeed));
                });
    }
    // Counts in a static, so the count carries over between trucks and between tests in one
    // process; a test that reads it must set it first.
    void Honk() { ++horns; }
    void Shift(int gear) { gears = gear; }

    float topSpeed = 100.0f;
    int gears = 5;
    std::string label;
    glm::vec3 offset{0.0f};
    gh::Handle<gh::SceneObject> driver;
    // The array's size is a rule for the file too: a list with any number of entries other than
    // two is an error.
    std::array<gh::Handle<Wheel>, 2> wheels;
    // The file names an object ("#w0") and the handle ends up on that object's Wheel; an object
    // without one is an error.
    gh::Handle<Wheel> front;
    static inline int horns = 0;
};

// A scratch asset folder with the files a test writes.
struct SceneFileFixture : ::testing::Test
{
    // The process id and the test name keep test runs that go on at the same time out of each
    // other's folder, which TearDown deletes whole.
    fs::path dir = fs::temp_directory_path() / ("gh_reflect_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gh::Engine engine;
    gh::TypeRegistry types;
    // Held by pointer because it is made in SetUp, once the folders exist. Members are destroyed
    // in reverse order, so the reader goes before the registries it was made from.
    std::unique_ptr<gh::AssetRegistry> assets;
    std::unique_ptr<gh::SceneFileReader> reader;

    void SetUp() override
    {
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs" / "trucks");
        types.add<Wheel>("Wheel");
        types.add<Truck>("Truck");
        assets = std::make_unique<gh::AssetRegistry>(dir.string());
        reader = std::make_unique<gh::SceneFileReader>(types, *assets);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is fully on disk before
    // a build opens it. An existing file is replaced, which lets the tables below reuse one scene
    // name for many cases.
    void write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
    std::unique_ptr<gh::Scene> build(const std::string& name) { return reader->build(engine, name, {}); }
    // Returns an empty text when the scene builds, so a case that unexpectedly loads fails the
    // search for its message.
    std::string loadError(const std::string& name)
    {
        try
        {
            (void)build(name);
        }
        catch (const gh::SceneLoadError& e)
        {
            return e.what();
        }
        return "";
    }
};

TEST_F(SceneFileFixture, ReadsObjectsHierarchyFieldsAndReferences)
{
    // The truck refers to "#cab", "#w0" and "#w1" before these objects appear in the file, so
    // references can only be resolved once the whole hierarchy is known.
    write("scenes/S.json", R"({ "scene": "S", "objects": [
        { "id": "truck", "name": "Big Truck", "tag": "Player", "position": [1, 2, 3],
          "components": [ { "type": "Truck", "topSpeed": 90.5, "label": "hi", "offset": [0, -0.5, 0],
                            "driver": "#cab", "wheels": ["#w0", "#w1"], "front": "#w0" } ],
          "children": [
            { "id": "cab", "active": false },
            { "id": "w0", "components": [ { "type": "Wheel", "radius": 0.6 } ] },
            { "id": "w1", "components": [ { "type": "Wheel" } ] } ] } ] })");
    auto scene = build("S");
    auto* truckObject = scene->findByFileId("truck");
    ASSERT_NE(truckObject, nullptr);
    EXPECT_EQ(truckObject->name(), "Big Truck");
    EXPECT_EQ(truckObject->tag(), "Player");
    EXPECT_EQ(truckObject->children().size(), 3u);
    auto* truck = truckObject->getComponent<Truck>();
    EXPECT_FLOAT_EQ(truck->topSpeed, 90.5f);
    EXPECT_EQ(truck->driver.get(), scene->findByFileId("cab"));
    EXPECT_FALSE(truck->driver->activeSelf());
    EXPECT_FLOAT_EQ(truck->wheels[0]->radius, 0.6f);
    // Both fields name "#w0", so they must lead to the very same component and not to equal
    // copies.
    EXPECT_EQ(truck->front.get(), truck->wheels[0].get());
    EXPECT_EQ(truck->typeName(), "Truck");
    EXPECT_FALSE(scene->live()) << "built dormant";
}

TEST_F(SceneFileFixture, EveryErrorNamesFileObjectAndField)
{
    struct Case
    {
        const char* objects;
        const char* expected;
    };
    // A fault in a component's field is named with the type in front ('Truck.gears'), one in the
    // object's own keys without it ('position'). In the "front" row the object "#t" does exist but
    // carries no Wheel, which is a different error from the unknown id 'ghost'.
    const Case cases[] = {
        {R"([{ "id": "t", "components": [ { "type": "Truk" } ] }])",
         "object 't': field 'components': unknown component type 'Truk'"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "topSpeeed": 1 } ] }])",
         "object 't': field 'Truck.topSpeeed': unknown field 'topSpeeed' of Truck"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "gears": 2.5 } ] }])",
         "object 't': field 'Truck.gears': expected an integer, got 2.5"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "label": 3 } ] }])",
         "object 't': field 'Truck.label': expected a text"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "driver": "#ghost" } ] }])",
         "object 't': field 'Truck.driver': no object with id 'ghost'"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "front": "#t" } ] }])",
         "object 't': field 'Truck.front': object \"#t\" has no component"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "wheels": [] } ] }])",
         "object 't': field 'Truck.wheels': expected an array of exactly 2 entries"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "topSpeed": 0 } ] }])",
         "object 't': field 'Truck': topSpeed must be above 0"},
        {R"([{ "id": "t", "position": [1, 2] }])", "object 't': field 'position': expected an array of 3 numbers"},
        {R"([{ "id": "t", "colour": "red" }])", "object 't': unknown key 'colour'"},
        {R"([{ "id": "t" }, { "id": "t" }])", "object 't': the id is used twice"},
        {R"([{ "id": "t", "parent": "#t" }])", "object 't': field 'parent': an object cannot be its own ancestor"},
        {R"([{ "id": "t", "prefab": "nothing" }])", "prefab 'nothing'"},
    };
    for (const auto& c : cases)
    {
        write("scenes/Bad.json", std::string(R"({ "scene": "Bad", "objects": )") + c.objects + "}");
        const std::string error = loadError("Bad");
        EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST_F(SceneFileFixture, FileLevelErrors)
{
    // No such file was written, so this is the error for a well-formed name that leads nowhere; a
    // name that leaves the folder gets its own message below.
    EXPECT_NE(loadError("Missing").find("scene 'Missing' not found"), std::string::npos);
    write("scenes/Broken.json", "{ \"scene\": ");
    EXPECT_NE(loadError("Broken").find("scenes/Broken.json: not valid JSON"), std::string::npos);
    write("scenes/Extra.json", R"({ "scene": "Extra", "weather": {} })");
    EXPECT_NE(loadError("Extra").find("unknown section 'weather'"), std::string::npos);
    // The name is refused for its form: the error is not the "not found" that a missing scene
    // gives.
    EXPECT_NE(loadError("../secret").find("not a scene name"), std::string::npos);
}

TEST_F(SceneFileFixture, PrefabInstancesOverrideRootAndInnerObjects)
{
    // The base values that the layers above change or keep: topSpeed 80, and a wheel with radius
    // 0.4 at (1, 0, 1).
    write("prefabs/truck.json", R"({ "objects": [
        { "id": "root", "name": "Truck", "components": [ { "type": "Truck", "topSpeed": 80, "front": "#wheel" } ],
          "children": [ { "id": "wheel", "position": [1, 0, 1], "components": [ { "type": "Wheel", "radius": 0.4 } ] } ] } ] })");
    // A variant: a prefab whose one object is an instance of the base.
    write("prefabs/trucks/fast.json", R"({ "objects": [
        { "id": "root", "prefab": "truck", "name": "Fast", "components": [ { "type": "Truck", "topSpeed": 150 } ],
          "overrides": { "wheel": { "components": [ { "type": "Wheel", "radius": 0.7 } ] } } } ] })");
    // The player stacks three layers. Its topSpeed goes from 80 in the base to 150 in the variant
    // and stays there, since the scene only sets gears; the wheel's radius goes from 0.4 to 0.7.
    // The rival uses the base directly and moves only its wheel.
    write("scenes/P.json", R"({ "scene": "P", "objects": [
        { "id": "player", "prefab": "trucks/fast", "position": [5, 0, 0], "active": false,
          "components": [ { "type": "Truck", "gears": 6 } ] },
        { "id": "rival", "prefab": "truck", "overrides": { "wheel": { "position": [2, 0, 2] } } } ] })");
    auto scene = build("P");
    auto* player = scene->findByFileId("player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Fast");
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(player->transform().localPosition(), glm::vec3(5, 0, 0));
    auto* truck = player->getComponent<Truck>();
    EXPECT_FLOAT_EQ(truck->topSpeed, 150.0f);
    EXPECT_EQ(truck->gears, 6);
    ASSERT_TRUE(truck->front);
    // Ids inside an instance are prefixed with the id of the instance, once per layer: the base's
    // wheel is root/wheel within the variant and player/root/wheel in the scene. The rival skips
    // the variant, so its wheel is rival/wheel.
    EXPECT_EQ(&truck->front->object(), scene->findByFileId("player/root/wheel"))
        << "inner reference follows its instance";
    EXPECT_FLOAT_EQ(truck->front->radius, 0.7f);

    auto* rival = scene->findByFileId("rival");
    EXPECT_EQ(rival->name(), "Truck");
    // The variant's 150 must not leak into the base prefab, which both instances share.
    EXPECT_FLOAT_EQ(rival->getComponent<Truck>()->topSpeed, 80.0f);
    EXPECT_EQ(scene->findByFileId("rival/wheel")->transform().localPosition(), glm::vec3(2, 0, 2));
    // Overriding the position leaves the wheel's component as the prefab has it.
    EXPECT_FLOAT_EQ(scene->findByFileId("rival/wheel")->getComponent<Wheel>()->radius, 0.4f);
}

TEST_F(SceneFileFixture, InstantiatedPrefabWakesInALiveScene)
{
    write("prefabs/wheel.json",
          R"({ "objects": [ { "id": "root", "components": [ { "type": "Wheel", "radius": 0.9 } ] } ] })");
    // The last argument holds the keys an instance could have in a scene file. Unlike a scene from
    // build, which stays dormant, the active scene is live, so the new object has to be active at
    // once.
    auto& root = reader->instantiate(engine.activeScene(), "wheel", Json{{"id", "spare"}, {"position", {0, 1, 0}}});
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_EQ(&root.scene(), &engine.activeScene());
    EXPECT_TRUE(root.getComponent<Wheel>()->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(root.getComponent<Wheel>()->radius, 0.9f);
}

// `count` objects, each the one child of the one before; ids n0, n1, …
std::string nestedChildren(int count)
{
    // For a count of 2 this gives [{ "id": "n0", "children": [{ "id": "n1"}]}]. The count must be
    // at least 1, as 0 would leave a closing brace without its opening one.
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? "" : ", \"children\": [") + std::string("{ \"id\": \"n") + std::to_string(i) + "\"";
    // Closes the inner objects and their lists; the outermost pair is added by the return, so
    // there are as many closings as objects.
    for (int i = count - 1; i > 0; --i)
        out += "}]";
    return out + "}]";
}

TEST_F(SceneFileFixture, PrefabCyclesAndDeepNestingFailNamingFileObjectAndField)
{
    // Three ways to loop: a prefab that is its own root, two that include each other, and one that
    // includes itself through a child.
    write("prefabs/self.json", R"({ "objects": [ { "id": "root", "prefab": "self" } ] })");
    write("prefabs/a.json", R"({ "objects": [ { "id": "root", "prefab": "trucks/b" } ] })");
    write("prefabs/trucks/b.json", R"({ "objects": [ { "id": "root", "prefab": "a" } ] })");
    write("prefabs/nest.json",
          R"({ "objects": [ { "id": "root", "children": [ { "id": "inner", "prefab": "nest" } ] } ] })");
    // A chain of 70 distinct prefabs, each an instance of the next.
    for (int i = 0; i < 70; ++i)
        write("prefabs/chain" + std::to_string(i) + ".json",
              R"({ "objects": [ { "id": "c", "prefab": "chain)" + std::to_string(i + 1) + R"(" } ] })");
    // Ends the chain, so it holds no loop and only the limit on depth can stop it.
    write("prefabs/chain70.json", R"({ "objects": [ { "id": "end" } ] })");
    // Well-formed JSON, so the depth is the only thing wrong with it.
    std::string deepValue = std::string(100000, '[') + std::string(100000, ']');

    struct Case
    {
        std::string objects;
        const char* expected; // nullptr: the scene loads
    };
    // With 64 objects n63 sits on the last allowed level, so a 65th fails at the children of n63.
    // The limit of 256 counts JSON values: the file's object is level 1, its list 2 and n0 level
    // 3, with two more levels per object. That puts n126 at 255, its list at 256 and n127 at 257,
    // one too many.
    const Case cases[] = {
        {R"([{ "id": "t", "prefab": "self" }])", "field 'prefab': prefab 'self' includes itself (self -> self)"},
        {R"([{ "id": "t", "prefab": "a" }])", "field 'prefab': prefab 'a' includes itself (a -> trucks/b -> a)"},
        {R"([{ "id": "t", "prefab": "nest" }])", "object 'inner': field 'prefab': prefab 'nest' includes itself"},
        {R"([{ "id": "t", "prefab": "chain0" }])", "object 'c': field 'prefab': objects nest deeper than 64 levels"},
        {nestedChildren(64), nullptr}, // the deepest allowed
        {nestedChildren(65), "object 'n63': field 'children': objects nest deeper than 64 levels"},
        {nestedChildren(20000), "object 'n126': field 'children': values nest deeper than 256 levels"},
        {R"([{ "id": "t", "components": [ { "type": "Truck", "offset": )" + deepValue + "} ] }]",
         "object 't': field 'Truck.offset': values nest deeper than 256 levels"},
    };
    for (const auto& c : cases)
    {
        write("scenes/Deep.json", R"({ "scene": "Deep", "objects": )" + c.objects + "}");
        const std::string error = loadError("Deep");
        if (!c.expected)
        {
            EXPECT_EQ(error, "");
            continue;
        }
        // Only the ending is checked, as a fault inside a prefab is reported under the prefab's
        // file and not under Deep.json.
        EXPECT_NE(error.find(".json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(SceneFileFixture, PrefabNamesStayInsideThePrefabFolder)
{
    // A file outside the prefab folder that would read as a prefab.
    write("scenes/Target.json", R"({ "objects": [ { "id": "root" } ] })");
    write("Loose.json", R"({ "objects": [ { "id": "root" } ] })");
    // The first three would reach files that exist if the dots were followed:
    // trucks/../../scenes/Target leads from the prefab folder to scenes/Target.json. The others
    // have empty or dot segments, a backslash or a colon. The expected error is about the form of
    // the name, not about a missing prefab.
    const char* names[] = {"../scenes/Target",
                           "trucks/../../scenes/Target",
                           "../Loose",
                           "/",
                           "trucks//x",
                           "trucks/",
                           "./x",
                           "a\\b",
                           "c:x",
                           ""};
    for (const char* name : names)
    {
        // dump adds the quotes and escapes the backslash, so a\b reaches the reader as that name
        // and not as a JSON escape.
        write("scenes/Out.json",
              std::string(R"({ "scene": "Out", "objects": [ { "id": "t", "prefab": )") + Json(name).dump() + "} ] }");
        const std::string error = loadError("Out");
        EXPECT_NE(error.find("scenes/Out.json: object 't': field 'prefab': not a prefab name"), std::string::npos)
            << name << ": " << error;
    }
    // Out.json was written by the loop above and this path would lead to it, so the refusal can
    // only come from the form of the name.
    EXPECT_NE(loadError("../scenes/Out").find("not a scene name"), std::string::npos);
    EXPECT_NE(loadError("a\\b").find("not a scene name"), std::string::npos);
}

TEST_F(SceneFileFixture, ErrorsQuoteAtMostAboutAHundredCharactersOfAValue)
{
    // Values far beyond the limit: an array of 200000 zeros, a text of 100000 letters, and an
    // object holding both.
    std::string bigArray = "[0";
    for (int i = 1; i < 200000; ++i)
        bigArray += ",0";
    bigArray += "]";
    const std::string bigText = "\"" + std::string(100000, 'x') + "\"";
    const std::string bigObject = R"({ "a": )" + bigArray + R"(, "b": )" + bigText + "}";
    struct Case
    {
        std::string field;
        std::string value;
        const char* expected;
    };
    const Case cases[] = {
        {"offset", bigArray, "field 'Truck.offset': expected an array of 3 numbers, got [0,0,0,"},
        {"gears", bigText, "field 'Truck.gears': expected an integer, got \"xxx"},
        {"label", bigObject, "field 'Truck.label': expected a text, got {\"a\":[0,0,"},
        {"wheels", bigObject, "field 'Truck.wheels': expected an array of exactly 2 entries, got {"},
        {"gears", "[" + bigText + "]", "field 'Truck.gears': expected an integer, got [\"xxx"},
        {std::string(100000, 'k'), "1", "field 'Truck.kkk"}, // a huge field name is cut too
    };
    for (const auto& c : cases)
    {
        // The field name is pasted in as well, because the last case makes the name itself the
        // huge part.
        write("scenes/Big.json", R"({ "scene": "Big", "objects": [ { "id": "t", "components": [ { "type": "Truck", ")" +
                                     c.field + "\": " + c.value + "} ] } ] }");
        const std::string error = loadError("Big");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 300);
        // Leaves room for the path, the names and the wording around the hundred or so quoted
        // characters. The failure output is cut with substr, or a failing case would print the
        // huge value.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 300);
        EXPECT_NE(error.find("…"), std::string::npos) << "the cut is marked";
    }
    // A short value is quoted whole, and a cut never splits a UTF-8 sequence.
    EXPECT_EQ(gh::shortDump(Json::parse(R"([1, "two", {"three": 3}])")), R"([1,"two",{"three":3}])");
    // The é takes two bytes after the 99 letters, so a cut at 100 bytes would fall between them;
    // the whole letter is dropped instead.
    EXPECT_EQ(gh::shortText(std::string(99, 'a') + "\xC3\xA9xyz"), std::string(99, 'a') + "…");
}

// The broken asset fixtures fail with the error the validator prints, and never crash it.
TEST(BadAssets, PrefabLoopsAndEscapesFailNamingTheField)
{
    gh::Engine engine;
    gh::TypeRegistry types;
    // The source folder is a macro set by the build, so the test finds its files from whatever
    // directory it is run in.
    gh::AssetRegistry assets(std::string(GEARHAUL_SOURCE_DIR) + "/tests/data/bad-assets");
    gh::SceneFileReader reader(types, assets);
    // The loop is reported in trailer.json, the file whose prefab key leads back to the truck, not
    // in the scene that started it. 1e400 is above the largest double (about 1.8e308), so the JSON
    // parser itself rejects it and its message is passed on.
    const std::pair<const char*, const char*> cases[] = {
        {"PrefabLoop", "prefabs/loop/trailer.json: object 'trailer': field 'prefab': prefab 'loop/truck' includes "
                       "itself (loop/truck -> loop/trailer -> loop/truck)"},
        {"PrefabOutside", "scenes/PrefabOutside.json: object 'escape': field 'prefab': not a prefab name"},
        {"NumberOverflow", "scenes/NumberOverflow.json: not valid JSON: [json.exception.out_of_range.406] number "
                           "overflow parsing '1e400'"},
    };
    for (const auto& [scene, expected] : cases)
    {
        std::string error;
        try
        {
            (void)reader.build(engine, scene, {});
        }
        catch (const gh::SceneLoadError& e)
        {
            error = e.what();
        }
        EXPECT_NE(error.find(expected), std::string::npos) << scene << ": " << error;
    }
}

TEST(TypeTables, OperationsFieldsAndStaticsByName)
{
    gh::TypeRegistry types;
    types.add<Truck>("Truck");
    const gh::TypeInfo* info = types.find("Truck");
    ASSERT_NE(info, nullptr);
    gh::Engine engine;
    auto& truck = engine.activeScene().createObject("t").addComponent<Truck>();
    // The static is shared by all trucks in the process, so it is set to a known count before the
    // call.
    Truck::horns = 0;
    // The call has the same shape for every operation; Honk has no parameter, so the 0 is only a
    // filler.
    info->operation("Honk")->call(truck, 0);
    EXPECT_EQ(Truck::horns, 1);
    ASSERT_TRUE(info->operation("Shift")->takesInt);
    info->operation("Shift")->call(truck, 3);
    // Here write turns the member into JSON, so the gear set by Shift can be read back through the
    // field table.
    EXPECT_EQ(info->field("gears")->write(truck), Json(3));
    EXPECT_TRUE(info->staticValue("horns")->set(Json(7)));
    EXPECT_EQ(Truck::horns, 7);
    EXPECT_FALSE(info->staticValue("horns")->set(Json("seven")));
    // An unknown name gives a null pointer, so a caller has to test the result before it calls the
    // operation.
    EXPECT_EQ(info->operation("Fly"), nullptr);
}

} // namespace
