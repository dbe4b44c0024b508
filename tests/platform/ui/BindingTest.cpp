/*
 * Checks that the calls written in a button's `onClick` JSON reach the component they name, and
 * that a malformed entry stops the scene from loading with a message that says where it stands.
 * The fixture registers the UI types and a recording component, then builds one small scene around
 * whatever `onClick` value a test supplies. The working case activates that scene and clicks
 * through the pointer functions; the failing cases end at the load and compare the exception's
 * text.
 */
#include "UiFixture.h"
#include "platform/core/SceneSource.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace
{

using gh::Json;

// Records calls instead of acting on them: `NavigateTo` appends its argument and `Reset` appends
// -1, so one vector shows which operations ran, with what argument and in what order.
class Menu : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Menu>& t)
    {
        t.operation("NavigateTo", &Menu::NavigateTo).operation("Reset", &Menu::Reset);
    }
    void NavigateTo(int screen) { screens.push_back(screen); }
    void Reset() { screens.push_back(-1); }
    std::vector<int> screens;
};

struct BindingFixture : UiFixture
{
    // Declared before `reader`, whose initialiser uses it: members are constructed in declaration
    // order.
    gh::AssetRegistry assets{"."};
    gh::SceneFileReader reader{*types, assets};

    BindingFixture()
    {
        gh::registerUiTypes(*types);
        types->add<Menu>("Menu");
    }

    // The button has a size but no anchor or position, so its place comes from the defaults; the
    // click test relies on them covering (640, 360).
    Json sceneWith(const Json& onClick) const
    {
        return Json{{"scene", "Menu"},
                    {"objects",
                     {{{"id", "menu"}, {"name", "MenuScene"}, {"components", {{{"type", "Menu"}}}}},
                      {{"id", "canvas"}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}},
                      {{"id", "button"},
                       {"name", "Play"},
                       {"parent", "#canvas"},
                       {"components",
                        {{{"type", "RectTransform"}, {"size", {200, 100}}},
                         {{"type", "Image"}},
                         {{"type", "Button"}, {"onClick", onClick}}}}}}}};
    }

    // Gives the load error's text, or an empty string if the scene loads. The empty string fails
    // both expectations of the caller, so a bad binding that is accepted does not pass unnoticed.
    std::string loadError(const Json& onClick)
    {
        try
        {
            (void)reader.buildFromJson(engine, sceneWith(onClick), "Menu.json");
        }
        catch (const gh::SceneLoadError& e)
        {
            return e.what();
        }
        return "";
    }
};

TEST_F(BindingFixture, AClickCallsTheBoundOperationsInOrderWithTheirArguments)
{
    gh::SceneManagerAccess::activate(
        engine.scenes(),
        reader.buildFromJson(engine,
                             sceneWith(Json::array({{{"target", "#menu"}, {"call", "Menu.NavigateTo"}, {"arg", 2}},
                                                    {{"target", "#menu"}, {"call", "Menu.Reset"}}})),
                             "Menu.json"));
    gh::SceneObject* play = engine.findObject("Play");
    ASSERT_NE(play, nullptr);
    ui->pointerDown(0, {640, 360});
    ui->pointerUp(0, {640, 360});
    EXPECT_EQ(engine.findComponent<Menu>()->screens, (std::vector<int>{2, -1}));
    // The stored call reads back as type and operation only, without its argument 2.
    EXPECT_EQ(play->getComponent<gh::Button>()->onClick[0].text(), "Menu.NavigateTo");
}

// `name` becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores.
struct BadBinding
{
    const char* name;
    Json onClick;
    const char* message;
};

class ButtonBindingErrors : public BindingFixture, public ::testing::WithParamInterface<BadBinding>
{
};

TEST_P(ButtonBindingErrors, FailTheLoadNamingFileObjectAndField)
{
    const std::string error = loadError(GetParam().onClick);
    // `rfind` from position 0 can match only at the very start, so the error has to open with
    // file, object and field; the case's own message may stand anywhere.
    EXPECT_EQ(error.rfind("Menu.json: object 'button': field 'Button.onClick': ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Nested pairs that begin with a string form a JSON object, so a case here gives a lone call where
// the click test gives an array of two.
INSTANTIATE_TEST_SUITE_P(
    Bindings, ButtonBindingErrors,
    ::testing::Values(
        BadBinding{"missing_object", {{"target", "#nobody"}, {"call", "Menu.Reset"}}, "no object with id 'nobody'"},
        BadBinding{"unknown_type", {{"target", "#menu"}, {"call", "Manu.Reset"}}, "unknown component type 'Manu'"},
        BadBinding{"unknown_operation", {{"target", "#menu"}, {"call", "Menu.Rest"}}, "Menu has no operation 'Rest'"},
        BadBinding{"target_lacks_type",
                   {{"target", "#button"}, {"call", "Menu.Reset"}},
                   "object '#button' has no Menu component"},
        BadBinding{"missing_argument",
                   {{"target", "#menu"}, {"call", "Menu.NavigateTo"}},
                   "Menu.NavigateTo takes an integer argument"},
        BadBinding{"argument_not_taken",
                   {{"target", "#menu"}, {"call", "Menu.Reset"}, {"arg", 1}},
                   "Menu.Reset takes no argument"},
        BadBinding{"argument_not_integer",
                   {{"target", "#menu"}, {"call", "Menu.NavigateTo"}, {"arg", "two"}},
                   "expected an integer"},
        BadBinding{"call_without_type", {{"target", "#menu"}, {"call", "Reset"}}, "must name \"Type.Operation\""},
        BadBinding{"unknown_key", {{"target", "#menu"}, {"call", "Menu.Reset"}, {"args", 1}}, "unknown key 'args'"},
        BadBinding{"no_target", {{"call", "Menu.Reset"}}, "needs \"target\""},
        BadBinding{"not_a_call", 5, "expected a call"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
