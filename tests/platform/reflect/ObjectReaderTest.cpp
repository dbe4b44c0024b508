/*
 * Feeds JSON texts through gh::ObjectReader into a plain struct and compares the values that land
 * in it, or the exact error text. readLamp builds the type description, the load context and the
 * reader for one text and turns a thrown SceneLoadError into a string, so good and bad inputs are
 * both checked by comparing strings. The last test goes through StaticInfo instead: it sets, gets
 * and reads statics by name, and since their values outlive a row, each row resets them first.
 */
#include "platform/reflect/ObjectReader.h"

#include "platform/core/SceneSource.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using gh::Json;

// A plain value read from a file: a required text, a number with a range, a block with a short form, and a
// field whose check needs one described before it.
struct Lamp
{
    std::string label;
    float size = 1.0f;
    float at = 0.0f;
    bool glow = false;
    glm::vec3 tint{1.0f};

    // Fields are set in the order of these calls, so size has to stay above at. With {"size": 10,
    // "at": 5} the check on at then sees 10; described the other way round it would compare 5 with
    // the default 1 and refuse a valid lamp.
    static void describe(gh::TypeBuilder<Lamp>& t)
    {
        t.field("label", &Lamp::label).required();
        t.field("size", &Lamp::size);
        t.field("at", &Lamp::at,
                [](Lamp& l, const Json&, gh::LoadContext& ctx)
                {
                    if (l.at > l.size)
                        ctx.fail("lies beyond size");
                });
        t.field("glow", &Lamp::glow).block("glow", "true, false", [](Lamp& l) { l.glow = true; });
        // The dot makes tint a key inside the glow object, as in {"glow": {"tint": [1, 0, 0]}}. A
        // flat key spelled "glow.tint" is refused as unknown.
        t.field("glow.tint", &Lamp::tint);
        t.check(
            [](Lamp& l, gh::LoadContext& ctx)
            {
                if (l.size < 0.0f)
                {
                    // This check belongs to the whole value, so it has to name the field itself,
                    // prefix included, for the error to point at lamp.size.
                    ctx.setField("lamp.size");
                    ctx.fail("must not be negative");
                }
            });
    }
};

// Reads `text` as a lamp; returns the error ("" when it loads).
std::string readLamp(const std::string& text, Lamp& lamp)
{
    const gh::TypeInfo type = gh::describeType<Lamp>("Lamp");
    gh::LoadContext ctx(nullptr, "lamp.json");
    try
    {
        // The prefix goes before the field name, giving 'lamp.label'; an error about the value as
        // a whole drops the dot and says 'lamp'.
        gh::ObjectReader(type, "lamp.").read(Json::parse(text), gh::FieldTarget::value(lamp), ctx);
    }
    catch (const gh::SceneLoadError& e)
    {
        return e.what();
    }
    return "";
}

TEST(ObjectReader, ReadsDescribedFieldsAndBlocksInTheirOrder)
{
    const struct
    {
        const char* text;
        float size, at;
        bool glow;
        glm::vec3 tint;
    } rows[] = {
        {R"({"label": "a"})", 1.0f, 0.0f, false, glm::vec3(1.0f)}, // defaults stay
        // "at" is checked against "size" although its key sorts first: fields are set in described order
        {R"({"label": "a", "size": 10, "at": 5})", 10.0f, 5.0f, false, glm::vec3(1.0f)},
        {R"({"label": "a", "glow": {"tint": [1, 0, 0]}})", 1.0f, 0.0f, true, {1, 0, 0}}, // the object turns it on
        {R"({"label": "a", "glow": {}})", 1.0f, 0.0f, true, glm::vec3(1.0f)},            // even an empty one
        {R"({"label": "a", "glow": true, "comment": "free"})", 1.0f, 0.0f, true, glm::vec3(1.0f)}, // short form
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        Lamp lamp;
        EXPECT_EQ(readLamp(row.text, lamp), "");
        EXPECT_EQ(lamp.label, "a");
        EXPECT_EQ(lamp.size, row.size);
        EXPECT_EQ(lamp.at, row.at);
        EXPECT_EQ(lamp.glow, row.glow);
        EXPECT_EQ(lamp.tint, row.tint);
    }
}

TEST(ObjectReader, EachBadValueIsOneLineNamingFileAndField)
{
    const struct
    {
        const char* text;
        // Compared as a whole, so the wording of the message is part of what is tested. In the row
        // with size -1, at is -2 so that the check on at passes (-2 is not above -1) and the check
        // of the whole lamp is the one that fails.
        const char* error;
    } rows[] = {
        {R"([1])", "lamp.json: field 'lamp': expected an object, got [1]"},
        {R"({"size": 2})", "lamp.json: field 'lamp.label': missing"},
        {R"({"label": "a", "sise": 2})", "lamp.json: field 'lamp.sise': unknown field"},
        {R"({"label": 3})", "lamp.json: field 'lamp.label': expected a text, got 3"},
        {R"({"label": "a", "at": 2})", "lamp.json: field 'lamp.at': lies beyond size"},
        {R"({"label": "a", "size": -1, "at": -2})", "lamp.json: field 'lamp.size': must not be negative"},
        {R"({"label": "a", "glow": {"tnt": [1, 0, 0]}})", "lamp.json: field 'lamp.glow.tnt': unknown field"},
        {R"({"label": "a", "glow": {"tint": [1]}})",
         "lamp.json: field 'lamp.glow.tint': expected an array of 3 numbers, got [1]"},
        {R"({"label": "a", "glow": 3})", "lamp.json: field 'lamp.glow': expected true, false or an object, got 3"},
        {R"({"label": "a", "glow.tint": [1, 0, 0]})", "lamp.json: field 'lamp.glow.tint': unknown field"},
    };
    for (const auto& row : rows)
    {
        Lamp lamp;
        EXPECT_EQ(readLamp(row.text, lamp), row.error) << row.text;
    }
}

// Statics are set from values as fields of their type are.
struct Counter
{
    static int clicks;
    static float speed;
    static std::string mode;
    static void describe(gh::TypeBuilder<Counter>& t)
    {
        t.staticField("clicks", &clicks).staticField("speed", &speed).staticField("mode", &mode);
    }
};
int Counter::clicks = 0;
float Counter::speed = 0.0f;
std::string Counter::mode = "a";

TEST(ObjectReader, StaticsTakeTheValuesTheirFieldTypeTakes)
{
    const gh::TypeInfo type = gh::describeType<Counter>("Counter");
    const struct
    {
        const char* name;
        Json value;
        bool fits;
    } rows[] = {
        {"clicks", 3, true},     {"clicks", 2.5, false}, // no integer is cut from a fraction
        {"clicks", 1e12, false}, {"clicks", "3", false}, // nor wrapped, nor read from a text
        {"speed", 2, true},      {"speed", true, false}, // an integer is a number
        {"mode", "b", true},     {"mode", 4, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " = " + row.value.dump());
        // These differ from the values in the table, so a set that reports success without storing
        // anything shows up.
        Counter::clicks = 7;
        Counter::speed = 7.0f;
        Counter::mode = "z";
        const gh::StaticInfo* s = type.staticValue(row.name);
        ASSERT_NE(s, nullptr);
        const Json before = s->get();
        EXPECT_EQ(s->set(row.value), row.fits);
        // A refused value must leave the static as it was. Json compares numbers by value, so
        // speed set to the integer 2 equals the float it reads back.
        EXPECT_EQ(s->get(), row.fits ? row.value : before);
    }
    // Where set returns false for a misfit, read throws. The file and field names in its message
    // come from this context, so the field is named before the call.
    gh::LoadContext ctx(nullptr, "run.script");
    ctx.setField("Counter.clicks");
    try
    {
        type.staticValue("clicks")->read(Json(2.5), ctx);
        ADD_FAILURE() << "a fraction was taken";
    }
    catch (const gh::SceneLoadError& e)
    {
        EXPECT_STREQ(e.what(), "run.script: field 'Counter.clicks': expected an integer, got 2.5");
    }
}

} // namespace
