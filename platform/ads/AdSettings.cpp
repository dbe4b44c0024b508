/*
 * Reads the ad settings from JSON and refuses values that break their rules. load parses the file
 * and hands it to an ObjectReader driven by the table in describe, whose entries attach range and
 * identifier checks to the fields. Some checks look at fields read earlier, so the order of the
 * table matters. The identifier helpers are also used outside loading, for instance by
 * LocalAdNetwork.
 */
#include "platform/ads/AdSettings.h"

#include "platform/reflect/ObjectReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace gh
{

namespace
{
constexpr const char* kPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kItemDigits = 10;

bool allDigits(const std::string& text)
{
    // The empty test is needed because find_first_not_of finds nothing in an empty string either.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

/// "" when `id` is ca-app-pub-<16 digits><separator><10 digits>, else why not.
std::string checkId(const std::string& id, char separator, const char* what)
{
    const std::string form = std::string(kPrefix) + "<16 digits>" + separator + "<10 digits>";
    const std::string prefix = kPrefix;
    // The prefix has 11 characters, so the separator sits at index 27 and a whole identifier is 38
    // long.
    const std::size_t sep = prefix.size() + kPublisherDigits;
    // The length is tested before id[sep] and the substr calls, which rely on it.
    if (id.rfind(prefix, 0) != 0 || id.size() != sep + 1 + kItemDigits || id[sep] != separator ||
        !allDigits(id.substr(prefix.size(), kPublisherDigits)) || !allDigits(id.substr(sep + 1)))
        return "'" + id + "' is not " + what + " (" + form + ")";
    return "";
}

/// Refuses a number that is not finite or lies outside min … max (max from the settings read so far).
std::function<void(AdSettings&, const nlohmann::json&, LoadContext&)> inRange(double min,
                                                                              std::function<double(AdSettings&)> max)
{
    // The upper bound is a function called during the load, so it can depend on a setting already
    // read.
    return [min, max = std::move(max)](AdSettings& s, const nlohmann::json& j, LoadContext& ctx)
    {
        const double value = j.get<double>();
        // Tested before the range, because NaN compares false with both bounds and would pass as
        // inside them.
        if (!std::isfinite(value))
            ctx.fail("expected a number, got " + shortDump(j));
        if (value < min || value > max(s))
            ctx.fail(shortDump(j) + " is outside " + nlohmann::json(min).dump() + " … " +
                     nlohmann::json(max(s)).dump());
    };
}

// Wraps a constant in the function form inRange expects, for bounds that depend on no other
// setting.
std::function<double(AdSettings&)> fixed(double max)
{
    return [max](AdSettings&) { return max; };
}

// The three identifiers, checked together once all are read: their forms, and one publisher for all.
void checkIds(AdSettings& s, const nlohmann::json&, LoadContext& ctx)
{
    // Empty when the application identifier is too short or lacks the prefix; the form check that
    // follows reports that case.
    const std::string publisher = AdSettings::publisherOf(s.applicationId);
    if (std::string why = AdSettings::checkApplicationId(s.applicationId); !why.empty())
    {
        ctx.setField("applicationId");
        ctx.fail(why);
    }
    for (const auto& [name, id] : {std::pair{"rewardedVideoUnitId", &s.rewardedVideoUnitId},
                                   std::pair{"interstitialUnitId", &s.interstitialUnitId}})
    {
        // This check hangs on interstitialUnitId, so the field at fault is named before any
        // failure is reported.
        ctx.setField(name);
        if (std::string why = AdSettings::checkUnitId(*id); !why.empty())
            ctx.fail(why);
        if (AdSettings::publisherOf(*id) != publisher)
            ctx.fail("'" + *id + "' belongs to publisher " + AdSettings::publisherOf(*id) +
                     ", the application to publisher " + publisher);
    }
}
} // namespace

std::string AdSettings::checkApplicationId(const std::string& id)
{
    return checkId(id, '~', "an application identifier");
}

std::string AdSettings::checkUnitId(const std::string& id)
{
    return checkId(id, '/', "an ad unit identifier");
}

std::string AdSettings::publisherOf(const std::string& id)
{
    const std::string prefix = kPrefix;
    // Checks the prefix and length only, not that the 16 characters are digits; checkId does that.
    if (id.rfind(prefix, 0) != 0 || id.size() < prefix.size() + kPublisherDigits)
        return "";
    return id.substr(prefix.size(), kPublisherDigits);
}

void AdSettings::describe(TypeBuilder<AdSettings>& t)
{
    using A = AdSettings;
    t.field("applicationId", &A::applicationId).required();
    t.field("rewardedVideoUnitId", &A::rewardedVideoUnitId).required();
    // checkIds is attached to the last of the three identifiers because it compares them all; keep
    // it last if they are reordered.
    t.field("interstitialUnitId", &A::interstitialUnitId, checkIds).required();
    t.block("localNetwork");
    t.field("localNetwork.loadSeconds", &A::loadSeconds, inRange(0.0, fixed(60.0)));
    t.field("localNetwork.failureRate", &A::failureRate, inRange(0.0, fixed(1.0)));
    t.field("localNetwork.clipSeconds", &A::clipSeconds, inRange(5.0, fixed(120.0)));
    // Must follow clipSeconds, which is its upper bound: with a clip of 8 seconds, 8 is accepted
    // and 8.5 refused. The default of 2 fits even the shortest clip, 5.
    t.field("localNetwork.closableAfterSeconds", &A::closableAfterSeconds,
            inRange(0.0, [](A& s) { return static_cast<double>(s.clipSeconds); }));
    t.field("localNetwork.rewardAmount", &A::rewardAmount, inRange(0.0, fixed(1e6)));
    t.field("localNetwork.rewardType", &A::rewardType,
            [](A& s, const nlohmann::json&, LoadContext& ctx)
            {
                // The reward needs a name, whereas title and tagline below carry no check and may
                // be empty.
                if (s.rewardType.empty())
                    ctx.fail("must not be empty");
            });
    t.field("localNetwork.title", &A::title).field("localNetwork.tagline", &A::tagline);
}

bool AdSettings::load(const std::string& path, AdSettings& out, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot read the ad settings";
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches together with arrays and plain values.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = path + ": not a JSON object of ad settings";
        return false;
    }
    // Filled as a local and moved to `out` only on success, so a refused file leaves the caller's
    // settings as they were.
    AdSettings settings;
    LoadContext ctx(nullptr, path);
    if (!ObjectReader(describeType<AdSettings>("AdSettings")).tryRead(doc, FieldTarget::value(settings), ctx, error))
        return false;
    out = std::move(settings);
    return true;
}

} // namespace gh
