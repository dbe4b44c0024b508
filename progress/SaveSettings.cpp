/*
 * Describes the settings file as one reflected field and reads it through that description, so the
 * rules for the phrase live in describe and read only reports their outcome.
 */
#include "progress/SaveSettings.h"

#include "platform/reflect/ObjectReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <fstream>
#include <nlohmann/json.hpp>

void SaveSettings::describe(gh::TypeBuilder<SaveSettings>& t)
{
    t.field("hash", &SaveSettings::hash,
            [](SaveSettings& s, const gh::Json&, gh::LoadContext& ctx)
            {
                if (s.hash.empty())
                    ctx.fail("the save key phrase must not be empty");
            })
        .required();
}

bool SaveSettings::read(const std::string& file, SaveSettings& out, std::string& error)
{
    std::ifstream in(file);
    if (!in)
    {
        error = file + ": cannot be read";
        return false;
    }
    // The last two arguments set no callback and turn parse exceptions off, so malformed text
    // comes back as a discarded value.
    const gh::Json doc = gh::Json::parse(in, nullptr, false);
    if (doc.is_discarded())
    {
        error = file + ": not valid JSON";
        return false;
    }
    SaveSettings settings;
    gh::LoadContext ctx(nullptr, file);
    if (!gh::ObjectReader(gh::describeType<SaveSettings>("SaveSettings"))
             .tryRead(doc, gh::FieldTarget::value(settings), ctx, error))
        return false;
    // The caller's object is assigned only here, so a failed read leaves it unchanged.
    out = std::move(settings);
    return true;
}
