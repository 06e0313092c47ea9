/*
 * Turns JSON text into a ServiceSettings by starting from the built-in values and overwriting only
 * what the text supplies in a usable form. Load picks the text, from the data folder or the
 * shipped default, and hands it to Parse, which checks that the root is an object and passes it to
 * FromJson. From there a SectionReader per section finds keys, checks their kinds and clamps
 * numbers, writing through reference parameters. Readers point into the parsed document, so they
 * must not outlive it.
 */
#include "platform/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

namespace {

using nlohmann::json;

// Accepted ranges. Delays stop at an hour: longer than any wait worth simulating (NeverAnswers and
// neverCloses exist for "never"), and far below where a seconds value overflows the clock's duration.
constexpr double kMaxDelaySeconds = 3600.0;
// Below a tenth of a second no fetch, not even of a local file on a loaded machine, can finish.
constexpr double kMinTimeoutSeconds = 0.1;
constexpr double kMaxRevenue = 100.0;  // US dollars per impression
// Seven days, 604,800 seconds.
constexpr double kMaxCappingPeriodSeconds = 7 * 86400.0;
constexpr int kMaxCappingShows = 1'000'000;
constexpr int kMaxScreenPixels = 16384;
constexpr double kMaxDpi = 2000.0;
constexpr double kMaxBannerHeight = 500.0;  // density-independent pixels; adaptive banners stay far below
constexpr int kMaxGraphicsMemoryMb = 1 << 20;
constexpr int kMaxSdkLevel = 1000;
constexpr int kMaxLogEventsKept = 100'000;

// The value inside [lo, hi]; one log line naming the key when it had to move.
template <typename T>
T Clamped(std::string_view key, double value, T lo, T hi) {
    // Compared as double before the cast to T, because converting a double outside int's range to
    // int is undefined. With limits 1 and 1000, a value of 3000000000 gives 1000; with limits 0.0
    // and 1.0, a value of 1.5 gives 1.0.
    if (value >= static_cast<double>(lo) && value <= static_cast<double>(hi)) return static_cast<T>(value);
    const T bound = value < static_cast<double>(lo) ? lo : hi;
    engine::Log::Format("services.json: {} is out of range ({} to {}); using {}", key, lo, hi, bound);
    return bound;
}

// Reads one section. Messages name the key, never the value: several values here are secrets.
class SectionReader {
  public:
    // A section missing from the file is no error: section stays null, later reads find nothing
    // and the built-in values remain. A section of the wrong kind behaves the same but is logged.
    SectionReader(const json& root, std::string name) : name(std::move(name)) {
        // The parameter of the same name has already been moved from, so the lookup needs
        // this->name.
        auto it = root.find(this->name);
        if (it == root.end()) return;
        if (it->is_object())
            section = &*it;
        else
            Wrong("");
    }

    void Read(const char* key, bool& out) const {
        // Both branches are void because the conditional operator needs matching types and Wrong
        // returns nothing.
        if (const json* v = Find(key)) v->is_boolean() ? void(out = v->get<bool>()) : Wrong(key);
    }
    void Read(const char* key, std::uint32_t& out) const {
        // A negative number or one with a fraction does not count as unsigned in the JSON library,
        // so it is reported as the wrong kind.
        if (const json* v = Find(key))
            v->is_number_unsigned() ? void(out = v->get<std::uint32_t>()) : Wrong(key);
    }
    // A number that must lie in [lo, hi]; outside it, the nearer end.
    void Read(const char* key, double& out, double lo, double hi) const {
        const json* v = Find(key);
        if (!v) return;
        // Whole numbers pass too, so 5 is as good as 5.0 here.
        if (!v->is_number()) return Wrong(key);
        out = Clamped(Name(key), v->get<double>(), lo, hi);
    }
    void Read(const char* key, int& out, int lo, int hi) const {
        const json* v = Find(key);
        if (!v) return;
        // A number written with a decimal point, such as 2.0, is stored as floating point and
        // refused.
        if (!v->is_number_integer()) return Wrong(key);
        // Through double, so a value beyond int's range is clamped instead of cut to its low bits.
        out = Clamped(Name(key), v->get<double>(), lo, hi);
    }
    void Read(const char* key, std::string& out) const {
        if (const json* v = Find(key)) v->is_string() ? void(out = v->get<std::string>()) : Wrong(key);
    }
    void Read(const char* key, std::vector<std::string>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Wrong(key);
        // Collected aside and moved over at the end, so one item that is not a string leaves the
        // earlier list intact rather than half replaced. An empty array is valid and does empty
        // the list.
        std::vector<std::string> items;
        for (const json& item : *v) {
            if (!item.is_string()) return Wrong(key);
            items.push_back(item.get<std::string>());
        }
        out = std::move(items);
    }
    void Read(const char* key, std::map<std::string, std::string>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) return Wrong(key);
        // A successful read replaces the whole map instead of merging into it, and one bad entry
        // rejects the whole object.
        std::map<std::string, std::string> items;
        for (auto it = v->begin(); it != v->end(); ++it) {
            if (!it.value().is_string()) return Wrong(key);
            items[it.key()] = it.value().get<std::string>();
        }
        out = std::move(items);
    }
    // A nested object read through a function, e.g. one advert kind's settings.
    SectionReader Child(const char* key) const {
        // The dotted name gives messages the full path, such as ads.banner.height. If the key is
        // absent or not an object, the child has no section and its reads change nothing.
        SectionReader child(name + "." + key);
        if (const json* v = Find(key)) v->is_object() ? void(child.section = v) : Wrong(key);
        return child;
    }
    // Null stands for an absent section as well as an absent key, and the Read overloads then
    // leave their output alone without logging. A key set to JSON null is found, and fails the
    // kind check instead.
    const json* Find(const char* key) const {
        if (!section) return nullptr;
        auto it = section->find(key);
        return it == section->end() ? nullptr : &*it;
    }
    void Wrong(std::string_view key) const {
        engine::Log::Format("services.json: {} has the wrong kind of value; using the built-in value",
                            Name(key));
    }
    std::string Name(std::string_view key) const {
        return key.empty() ? name : fmt::format("{}.{}", name, key);
    }

  private:
    explicit SectionReader(std::string name) : name(std::move(name)) {}
    std::string name;
    // Not owned: points into the root given to the constructor or, for a child, into the parent's
    // section.
    const json* section = nullptr;
};

// Shared by interstitial and rewarded adverts, so a limit changed here applies to both.
void ReadAdUnit(const SectionReader& r, AdUnitSettings& out) {
    r.Read("loadDelaySeconds", out.loadDelaySeconds, 0.0, kMaxDelaySeconds);
    r.Read("fillRate", out.fillRate, 0.0, 1.0);
    r.Read("showFails", out.showFails);
    r.Read("neverCloses", out.neverCloses);
    r.Read("countdownSeconds", out.countdownSeconds, 0.0, kMaxDelaySeconds);
    r.Read("revenue", out.revenue, 0.0, kMaxRevenue);
    r.Read("network", out.network);
    r.Read("instanceName", out.instanceName);
}

void ReadAds(const json& root, AdSettings& out) {
    SectionReader r(root, "ads");
    r.Read("initDelaySeconds", out.initDelaySeconds, 0.0, kMaxDelaySeconds);
    r.Read("initFails", out.initFails);
    ReadAdUnit(r.Child("interstitial"), out.interstitial);
    ReadAdUnit(r.Child("rewarded"), out.rewarded);
    std::vector<std::string> order;
    r.Read("rewardedReportOrder", order);
    // An empty array counts like a missing key: the built-in order stays.
    if (!order.empty()) {
        std::vector<RewardedReport> reports;
        for (const std::string& entry : order) {
            if (entry == "reward")
                reports.push_back(RewardedReport::Reward);
            else if (entry == "close")
                reports.push_back(RewardedReport::Close);
            else
                reports.clear(), r.Wrong("rewardedReportOrder");
            // The list is empty here only after an unknown entry, since a known one has just added
            // a report. So "reward" followed by "closed" logs once and keeps the built-in order,
            // while "close" alone is accepted.
            if (reports.empty()) break;
        }
        if (!reports.empty()) out.rewardedReportOrder = std::move(reports);
    }
    r.Read("impressionDelaySeconds", out.impressionDelaySeconds, 0.0, kMaxDelaySeconds);
    SectionReader banner = r.Child("banner");
    banner.Read("height", out.bannerHeight, 0.0, kMaxBannerHeight);
    banner.Read("loadDelaySeconds", out.bannerLoadDelaySeconds, 0.0, kMaxDelaySeconds);
    banner.Read("loadFails", out.bannerLoadFails);
    banner.Read("refreshSeconds", out.bannerRefreshSeconds, 0.0, kMaxDelaySeconds);
    banner.Read("revenue", out.bannerRevenue, 0.0, kMaxRevenue);
    // Handled outside the Read overloads because the keys are placement names chosen in the file,
    // each holding an object of its own.
    if (const json* capping = r.Find("capping")) {
        if (!capping->is_object()) {
            r.Wrong("capping");
        } else {
            for (auto it = capping->begin(); it != capping->end(); ++it) {
                const json& c = it.value();
                // The object check must come first, as value() throws on other kinds. The
                // fallbacks are passed as json so that a wrong kind comes back for inspection
                // instead of raising a type error; an absent field gets 1 or 60 and passes.
                if (!c.is_object() || !c.value("maxShows", json(1)).is_number_integer() ||
                    !c.value("periodSeconds", json(60.0)).is_number()) {
                    // Only this placement is dropped; the loop still reads the others.
                    r.Wrong("capping." + it.key());
                    continue;
                }
                const std::string name = "ads.capping." + it.key();
                // An entry with just a maxShows of 3 becomes 3 shows and a period of 60 seconds; a
                // maxShows of -2 is logged and becomes 0.
                out.capping[it.key()] = AdCapping{
                    Clamped(name + ".maxShows", c.value("maxShows", json(1)).get<double>(), 0,
                            kMaxCappingShows),
                    Clamped(name + ".periodSeconds", c.value("periodSeconds", json(60.0)).get<double>(), 0.0,
                            kMaxCappingPeriodSeconds)};
            }
        }
    }
    r.Read("headlessAutoClose", out.headlessAutoClose);
    r.Read("seed", out.seed);
}

void ReadConsent(const json& root, ConsentSettings& out) {
    SectionReader r(root, "consent");
    std::string outcome;
    r.Read("outcome", outcome);
    // The match is exact, including case and spaces. An absent key leaves the local text empty,
    // which matches no branch and keeps the built-in outcome without a log line.
    if (outcome == "required")
        out.outcome = ConsentOutcome::Required;
    else if (outcome == "not required")
        out.outcome = ConsentOutcome::NotRequired;
    else if (outcome == "update error")
        out.outcome = ConsentOutcome::UpdateError;
    else if (outcome == "never answers")
        out.outcome = ConsentOutcome::NeverAnswers;
    else if (!outcome.empty())
        r.Wrong("outcome");
    r.Read("answerDelaySeconds", out.answerDelaySeconds, 0.0, kMaxDelaySeconds);
    r.Read("updateErrorMessage", out.updateErrorMessage);
    r.Read("privacyOptionsRequired", out.privacyOptionsRequired);
    r.Read("headlessAccept", out.headlessAccept);
}

// Sections are looked up independently, so a broken one costs only its own values. A new setting
// needs a read here or in a helper, or the file cannot change it.
ServiceSettings FromJson(const json& root) {
    ServiceSettings s;
    SectionReader keys(root, "keys");
    keys.Read("advertAppKey", s.keys.advertAppKey);
    keys.Read("attributionAppToken", s.keys.attributionAppToken);
    keys.Read("attributionEventTokens", s.keys.attributionEventTokens);
    ReadAds(root, s.ads);
    ReadConsent(root, s.consent);
    SectionReader rc(root, "remoteConfig");
    rc.Read("url", s.remoteConfig.url);
    rc.Read("dependenciesAvailable", s.remoteConfig.dependenciesAvailable);
    rc.Read("latencySeconds", s.remoteConfig.latencySeconds, 0.0, kMaxDelaySeconds);
    rc.Read("fetchFails", s.remoteConfig.fetchFails);
    rc.Read("wrongTypeKeys", s.remoteConfig.wrongTypeKeys);
    // The lower end is above zero, so a file asking for 0 gets 0.1 seconds.
    rc.Read("timeoutSeconds", s.remoteConfig.timeoutSeconds, kMinTimeoutSeconds, kMaxDelaySeconds);
    SectionReader(root, "social").Read("initFails", s.social.initFails);
    SectionReader(root, "attribution")
        .Read("attributionDelaySeconds", s.attribution.attributionDelaySeconds, 0.0, kMaxDelaySeconds);
    SectionReader(root, "notifications")
        .Read("permissionGrantedWhenAsked", s.notifications.permissionGrantedWhenAsked);
    SectionReader store(root, "store");
    store.Read("initFails", s.store.initFails);
    store.Read("headlessConfirm", s.store.headlessConfirm);
    store.Read("purchaseFails", s.store.purchaseFails);
    store.Read("failingProducts", s.store.failingProducts);
    SectionReader(root, "haptics").Read("supported", s.haptics.supported);
    SectionReader app(root, "app");
    app.Read("version", s.app.version);
    app.Read("applicationId", s.app.applicationId);
    app.Read("storeHost", s.app.storeHost);
    SectionReader device(root, "device");
    device.Read("screenWidth", s.device.screenWidth, 1, kMaxScreenPixels);
    device.Read("screenHeight", s.device.screenHeight, 1, kMaxScreenPixels);
    device.Read("dpi", s.device.dpi, 1.0, kMaxDpi);
    device.Read("graphicsMemoryMb", s.device.graphicsMemoryMb, 0, kMaxGraphicsMemoryMb);
    device.Read("sdkLevel", s.device.sdkLevel, 1, kMaxSdkLevel);
    SectionReader safe = device.Child("safeArea");
    safe.Read("x", s.device.safeArea.x, 0, kMaxScreenPixels);
    safe.Read("y", s.device.safeArea.y, 0, kMaxScreenPixels);
    safe.Read("width", s.device.safeArea.width, 0, kMaxScreenPixels);
    safe.Read("height", s.device.safeArea.height, 0, kMaxScreenPixels);
    // A request for 0 becomes 1, so the count handed on is at least one.
    SectionReader(root, "log").Read("eventsKept", s.logEventsKept, 1, kMaxLogEventsKept);
    return s;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view jsonText) {
    // No exceptions: a parse error's message quotes the text around it, which may be a key.
    json root = json::parse(jsonText, nullptr, false);
    // With exceptions off, a syntax error comes back as a discarded value. Valid JSON such as an
    // array is refused too, because sections are looked up by name.
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return FromJson(root);
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& shippedDefault) {
    const std::filesystem::path file = dataFolder / "services.json";
    // Read up front because it serves twice: as the source of the copy and as the fallback when
    // the data folder's text does not parse.
    std::optional<std::string> shipped = detail::ReadText(shippedDefault);
    std::optional<std::string> text = detail::ReadText(file);
    // A file that was read but does not parse skips this block, so it stays on disk as it is.
    if (!text && shipped) {
        std::error_code error;
        std::filesystem::create_directories(dataFolder, error);
        if (detail::WriteTextAtomic(file, *shipped))
            engine::Log::Format("Services: copied the default settings to {}", file.string());
        // The shipped text is used from memory, so a failed copy does not stop the settings from
        // loading.
        text = shipped;
    }
    if (text) {
        // Parse refuses only text that is not a JSON object. Single bad values are settled inside
        // it and do not trigger the fallback.
        if (auto settings = Parse(*text)) return *settings;
        engine::Log::Format("Services: {} does not parse; using the shipped default", file.string());
    }
    // If the text tried above was already the shipped one, it fails here a second time and the
    // built-in values follow, after two log lines.
    if (shipped) {
        if (auto settings = Parse(*shipped)) return *settings;
        engine::Log::Format("Services: {} does not parse; using built-in settings", shippedDefault.string());
    } else {
        engine::Log::Format("Services: no shipped settings at {}; using built-in settings",
                            shippedDefault.string());
    }
    return ServiceSettings{};
}

// Tokens come in order of event name, and equal ones are repeated. A secret added to ServiceKeys
// has to be added here as well, or tests using this list will not look for it.
std::vector<std::string> ServiceSettings::SecretValues() const {
    std::vector<std::string> values;
    if (!keys.advertAppKey.empty()) values.push_back(keys.advertAppKey);
    if (!keys.attributionAppToken.empty()) values.push_back(keys.attributionAppToken);
    for (const auto& [name, token] : keys.attributionEventTokens)
        if (!token.empty()) values.push_back(token);
    return values;
}

}  // namespace platform
