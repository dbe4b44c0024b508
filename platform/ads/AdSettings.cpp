#include "platform/ads/AdSettings.h"

#include "platform/reflect/LoadContext.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace gh
{

namespace
{
constexpr const char* kPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kItemDigits = 10;

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

/// "" when `id` is ca-app-pub-<16 digits><separator><10 digits>, else why not.
std::string checkId(const std::string& id, char separator, const char* what)
{
    const std::string form = std::string(kPrefix) + "<16 digits>" + separator + "<10 digits>";
    const std::string prefix = kPrefix;
    const std::size_t sep = prefix.size() + kPublisherDigits;
    if (id.rfind(prefix, 0) != 0 || id.size() != sep + 1 + kItemDigits || id[sep] != separator ||
        !allDigits(id.substr(prefix.size(), kPublisherDigits)) || !allDigits(id.substr(sep + 1)))
        return "'" + id + "' is not " + what + " (" + form + ")";
    return "";
}

/// Reads one settings section; each getter records the first problem, naming the field.
class Section
{
public:
    Section(const nlohmann::json& json, std::string prefix, std::string& error)
        : m_json(json), m_prefix(std::move(prefix)), m_error(error)
    {
    }

    void allow(std::initializer_list<const char*> names)
    {
        const std::set<std::string> known(names.begin(), names.end());
        for (const auto& [key, value] : m_json.items())
            if (key != "comment" && !known.contains(key))
                fail(key, "unknown field");
    }
    void text(const char* name, std::string& out, bool required)
    {
        const auto it = m_json.find(name);
        if (it == m_json.end())
        {
            if (required)
                fail(name, "missing");
            return;
        }
        if (!it->is_string())
            return fail(name, "expected a text, got " + shortDump(*it));
        out = it->get<std::string>();
    }
    template <typename T> void number(const char* name, T& out, double min, double max)
    {
        const auto it = m_json.find(name);
        if (it == m_json.end())
            return;
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return fail(name, "expected a number, got " + shortDump(*it));
        const double value = it->get<double>();
        if (value < min || value > max)
            return fail(name, shortDump(*it) + " is outside " + nlohmann::json(min).dump() + " … " +
                                  nlohmann::json(max).dump());
        out = static_cast<T>(value);
    }
    void fail(const std::string& name, const std::string& message)
    {
        if (m_error.empty())
            m_error = "field '" + m_prefix + name + "': " + message;
    }

private:
    const nlohmann::json& m_json;
    std::string m_prefix;
    std::string& m_error;
};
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
    if (id.rfind(prefix, 0) != 0 || id.size() < prefix.size() + kPublisherDigits)
        return "";
    return id.substr(prefix.size(), kPublisherDigits);
}

bool AdSettings::load(const std::string& path, AdSettings& out, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot read the ad settings";
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = path + ": not a JSON object of ad settings";
        return false;
    }
    AdSettings settings;
    std::string problem;
    Section top(doc, "", problem);
    top.allow({"applicationId", "rewardedVideoUnitId", "interstitialUnitId", "localNetwork"});
    top.text("applicationId", settings.applicationId, true);
    top.text("rewardedVideoUnitId", settings.rewardedVideoUnitId, true);
    top.text("interstitialUnitId", settings.interstitialUnitId, true);
    if (problem.empty())
    {
        const std::string publisher = publisherOf(settings.applicationId);
        if (std::string why = checkApplicationId(settings.applicationId); !why.empty())
            top.fail("applicationId", why);
        for (const auto& [name, id] : {std::pair{"rewardedVideoUnitId", &settings.rewardedVideoUnitId},
                                       std::pair{"interstitialUnitId", &settings.interstitialUnitId}})
        {
            if (std::string why = checkUnitId(*id); !why.empty())
                top.fail(name, why);
            else if (publisherOf(*id) != publisher)
                top.fail(name, "'" + *id + "' belongs to publisher " + publisherOf(*id) +
                                   ", the application to publisher " + publisher);
        }
    }
    if (const auto local = doc.find("localNetwork"); problem.empty() && local != doc.end())
    {
        if (!local->is_object())
            top.fail("localNetwork", "expected an object, got " + shortDump(*local));
        else
        {
            Section network(*local, "localNetwork.", problem);
            network.allow({"loadSeconds", "failureRate", "clipSeconds", "closableAfterSeconds", "rewardType",
                           "rewardAmount", "title", "tagline"});
            network.number("loadSeconds", settings.loadSeconds, 0.0, 60.0);
            network.number("failureRate", settings.failureRate, 0.0, 1.0);
            network.number("clipSeconds", settings.clipSeconds, 5.0, 120.0);
            network.number("closableAfterSeconds", settings.closableAfterSeconds, 0.0, settings.clipSeconds);
            network.number("rewardAmount", settings.rewardAmount, 0.0, 1e6);
            network.text("rewardType", settings.rewardType, false);
            network.text("title", settings.title, false);
            network.text("tagline", settings.tagline, false);
            if (settings.rewardType.empty())
                network.fail("rewardType", "must not be empty");
        }
    }
    if (!problem.empty())
    {
        error = path + ": " + problem;
        return false;
    }
    out = std::move(settings);
    return true;
}

} // namespace gh
