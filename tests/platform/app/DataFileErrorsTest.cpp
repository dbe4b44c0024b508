/*
 * Feeds small faulty texts to the readers of materials, meshes, render sections, ad settings and
 * links, and compares the complete error line of each. The static functions of the fixture wrap
 * these readers in one shape, Reader, so a table row can name its reader beside its text and
 * expected error. Four of them write the text to the scratch folder first, while the render one
 * puts it into a scene document in memory. The last test turns the same file readers on the
 * shipped assets, where no error may come back and no link warning may be logged.
 */
#include "content/RimTextures.h"
#include "platform/ads/AdSettings.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Has no braces of its own, so a row can wrap it and add more fields. With the ids present, the
// error of such a row comes from `localNetwork` and not from a missing id.
const std::string kIds = R"("applicationId": "ca-app-pub-1234567890123456~1111111111",
  "rewardedVideoUnitId": "ca-app-pub-1234567890123456/2222222222",
  "interstitialUnitId": "ca-app-pub-1234567890123456/3333333333")";

// Each kind of data file the game reads outside its objects, read from a file in a scratch folder.
struct DataFileErrors : ::testing::Test
{
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("gh_data_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "materials"); }
    void TearDown() override { fs::remove_all(dir); }

    // Writes `text` to `name` in the folder; returns its path.
    std::string write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before a reader opens the file. Opening it again empties it, which lets the rows
        // reuse one name.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    // The one error a reader gives for a file holding `text` ("" when it reads).
    using Reader = std::function<std::string(DataFileErrors&, const std::string& text)>;

    // The registry is new on each call, so `materials/bad` is read from the file just written and
    // cannot be left over from an earlier row. The error names the asset, not its path, so these
    // rows need no "{dir}".
    static std::string material(DataFileErrors& f, const std::string& text)
    {
        f.write("materials/bad.json", text);
        gh::AssetRegistry assets(f.dir.string());
        gh::registerRenderAssets(assets);
        std::string error;
        (void)assets.get<gh::Material>("materials/bad", &error);
        return error;
    }
    static std::string mesh(DataFileErrors& f, const std::string& text)
    {
        std::string error;
        (void)gh::Mesh::loadFile(f.write("bad.json", text), error);
        return error;
    }
    // This reader reports by throwing, so the exception's text is turned into the returned error.
    // "scenes/T.json" is just the name used in messages; no such file is written.
    static std::string render(DataFileErrors& f, const std::string& text)
    {
        gh::Engine engine;
        gh::TypeRegistry types;
        gh::AssetRegistry assets(f.dir.string());
        gh::SceneFileReader reader(types, assets);
        gh::registerRenderSections(reader);
        // The text is parsed outside the `try`, so it must be valid JSON: a syntax error would
        // leave this function as an exception instead of coming back as the error.
        const gh::Json doc = {{"scene", "T"}, {"render", gh::Json::parse(text)}, {"objects", gh::Json::array()}};
        try
        {
            (void)reader.buildFromJson(engine, doc, "scenes/T.json");
        }
        catch (const gh::SceneLoadError& e)
        {
            return e.what();
        }
        return "";
    }
    static std::string ads(DataFileErrors& f, const std::string& text)
    {
        gh::AdSettings settings;
        std::string error;
        (void)gh::AdSettings::load(f.write("bad.json", text), settings, error);
        return error;
    }
    // A bad link is left out with a warning; the file still loads.
    static std::string links(DataFileErrors& f, const std::string& text)
    {
        // A log for this call alone, so the last line, if there is one, is about this file.
        gh::Log log;
        log.setEcho(false);
        gh::LinkOpener opener(log, false);
        std::string error;
        EXPECT_TRUE(opener.loadSettings(f.write("bad.json", text), error)) << error;
        const auto lines = log.lines();
        return lines.empty() ? "" : lines.back();
    }
};

TEST_F(DataFileErrors, ABadFieldIsOneLineNamingTheFileAndTheField)
{
    // The rows cover a wrong kind of value, a wrong length, a word outside the allowed choice and
    // an unknown field. Nested fields are named by their full path: `grass` inside `terrain`
    // becomes 'terrain.grass', and the render rows start at 'render.'.
    const struct
    {
        const char* kind;
        Reader read;
        std::string text;
        std::string error; // "{dir}" stands for the scratch folder
    } rows[] = {
        {"material", material, R"({"terrain": {"grass": [1]}})",
         "material 'materials/bad': field 'terrain.grass': expected an array of 3 numbers, got [1]"},
        {"material", material, R"({"shading": "shiny"})",
         "material 'materials/bad': field 'shading': expected \"lit\" or \"unlit\", got \"shiny\""},
        {"material", material, R"({"colour": [1, 1, 1]})", "material 'materials/bad': field 'colour': unknown field"},
        {"mesh", mesh, R"({"positions": [0,0,0, 0,0,1, 1,0,"a"], "indices": [0,1,2]})",
         "mesh '{dir}/bad.json': field 'positions': expected a number, got \"a\""},
        {"mesh", mesh, R"({"positions": [0,0,0, 0,0,1, 1,0,0], "indices": [0,1,2], "normal": []})",
         "mesh '{dir}/bad.json': field 'normal': unknown field"},
        {"render", render, R"({"sun": {"intensity": "x"}})",
         "scenes/T.json: field 'render.sun.intensity': expected a number, got \"x\""},
        {"render", render, R"({"clouds": {"color": 1}})",
         "scenes/T.json: field 'render.clouds.color': expected an array of 3 numbers, got 1"},
        {"ads", ads, "{ " + kIds + R"(, "localNetwork": { "clipSeconds": "6" } })",
         "{dir}/bad.json: field 'localNetwork.clipSeconds': expected a number, got \"6\""},
        {"ads", ads, "{ " + kIds + R"(, "localNetwork": 6 })",
         "{dir}/bad.json: field 'localNetwork': expected an object, got 6"},
        {"links", links, R"({"store": 5})", "{dir}/bad.json: field 'store': expected a text, got 5"},
        {"links", links, R"({"store": "ftp://example.com"})",
         "{dir}/bad.json: field 'store': not a well-formed https address; it will not be opened"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.kind) + ": " + row.text);
        std::string expected = row.error;
        // The folder changes with the machine and the process, so it is filled in here. The 5 is
        // the length of "{dir}", and one replacement is enough because no row has it twice.
        if (const size_t at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, dir.string());
        // Compares the whole string, so a second line or an added remark fails the row too.
        EXPECT_EQ(row.read(*this, row.text), expected);
    }
}

// The shipped files read without a word.
TEST_F(DataFileErrors, ShippedDataFilesRead)
{
    // The path comes from the build, so the test does not depend on the folder it is started in.
    const fs::path assets = fs::path(GEARHAUL_SOURCE_DIR) / "assets";
    gh::AssetRegistry registry(assets.string());
    gh::registerRenderAssets(registry, RimTextures::make); // the shipped rim material names the game's rims
    int materials = 0;
    // Assets are asked for without their extension, so a file `x.json` in this folder becomes
    // "materials/x".
    for (const auto& entry : fs::directory_iterator(assets / "materials"))
    {
        std::string error;
        EXPECT_TRUE(registry.get<gh::Material>("materials/" + entry.path().stem().string(), &error)) << error;
        ++materials;
    }
    // Without this count the loop would also pass on an empty folder; at least 11 materials must
    // have been tried.
    EXPECT_GT(materials, 10);
    std::string error;
    EXPECT_TRUE(gh::Mesh::loadFile((assets / "meshes/arrow.json").string(), error)) << error;
    gh::Log log;
    log.setEcho(false);
    gh::LinkOpener opener(log, false);
    EXPECT_TRUE(opener.loadSettings((assets / "settings/links.json").string(), error)) << error;
    // loadSettings returns true even when it leaves out a bad link, so only an empty log shows
    // that every link was accepted.
    EXPECT_EQ(log.lines(), std::vector<std::string>());
    gh::AdSettings settings;
    EXPECT_TRUE(gh::AdSettings::load((assets / "settings/ads.json").string(), settings, error)) << error;
}

} // namespace
