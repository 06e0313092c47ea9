#include "platform/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

namespace {

using nlohmann::json;

// Reads one section. Messages name the key, never the value: several values here are secrets.
class SectionReader {
  public:
    SectionReader(const json& root, std::string name) : name(std::move(name)) {
        auto it = root.find(this->name);
        if (it == root.end()) return;
        if (it->is_object())
            section = &*it;
        else
            Wrong("");
    }

    void Read(const char* key, bool& out) const {
        if (const json* v = Find(key)) v->is_boolean() ? void(out = v->get<bool>()) : Wrong(key);
    }
    void Read(const char* key, int& out) const {
        if (const json* v = Find(key)) v->is_number_integer() ? void(out = v->get<int>()) : Wrong(key);
    }
    void Read(const char* key, std::uint32_t& out) const {
        if (const json* v = Find(key))
            v->is_number_unsigned() ? void(out = v->get<std::uint32_t>()) : Wrong(key);
    }
    void Read(const char* key, double& out) const {
        if (const json* v = Find(key)) v->is_number() ? void(out = v->get<double>()) : Wrong(key);
    }
    void Read(const char* key, std::string& out) const {
        if (const json* v = Find(key)) v->is_string() ? void(out = v->get<std::string>()) : Wrong(key);
    }
    void Read(const char* key, std::vector<std::string>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Wrong(key);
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
        std::map<std::string, std::string> items;
        for (auto it = v->begin(); it != v->end(); ++it) {
            if (!it.value().is_string()) return Wrong(key);
            items[it.key()] = it.value().get<std::string>();
        }
        out = std::move(items);
    }
    // A nested object read through a function, e.g. one advert kind's settings.
    SectionReader Child(const char* key) const {
        SectionReader child(name + "." + key);
        if (const json* v = Find(key)) v->is_object() ? void(child.section = v) : Wrong(key);
        return child;
    }
    const json* Find(const char* key) const {
        if (!section) return nullptr;
        auto it = section->find(key);
        return it == section->end() ? nullptr : &*it;
    }
    void Wrong(std::string_view key) const {
        engine::Log::Format("services.json: {}{}{} has the wrong kind of value; using the built-in value",
                            name, key.empty() ? "" : ".", key);
    }

  private:
    explicit SectionReader(std::string name) : name(std::move(name)) {}
    std::string name;
    const json* section = nullptr;
};

void ReadAdUnit(const SectionReader& r, AdUnitSettings& out) {
    r.Read("loadDelaySeconds", out.loadDelaySeconds);
    r.Read("fillRate", out.fillRate);
    r.Read("showFails", out.showFails);
    r.Read("neverCloses", out.neverCloses);
    r.Read("countdownSeconds", out.countdownSeconds);
    r.Read("revenue", out.revenue);
    r.Read("network", out.network);
    r.Read("instanceName", out.instanceName);
}

void ReadAds(const json& root, AdSettings& out) {
    SectionReader r(root, "ads");
    r.Read("initDelaySeconds", out.initDelaySeconds);
    r.Read("initFails", out.initFails);
    ReadAdUnit(r.Child("interstitial"), out.interstitial);
    ReadAdUnit(r.Child("rewarded"), out.rewarded);
    std::vector<std::string> order;
    r.Read("rewardedReportOrder", order);
    if (!order.empty()) {
        std::vector<RewardedReport> reports;
        for (const std::string& entry : order) {
            if (entry == "reward")
                reports.push_back(RewardedReport::Reward);
            else if (entry == "close")
                reports.push_back(RewardedReport::Close);
            else
                reports.clear(), r.Wrong("rewardedReportOrder");
            if (reports.empty()) break;
        }
        if (!reports.empty()) out.rewardedReportOrder = std::move(reports);
    }
    r.Read("impressionDelaySeconds", out.impressionDelaySeconds);
    SectionReader banner = r.Child("banner");
    banner.Read("height", out.bannerHeight);
    banner.Read("loadDelaySeconds", out.bannerLoadDelaySeconds);
    banner.Read("loadFails", out.bannerLoadFails);
    banner.Read("refreshSeconds", out.bannerRefreshSeconds);
    banner.Read("revenue", out.bannerRevenue);
    if (const json* capping = r.Find("capping")) {
        if (!capping->is_object()) {
            r.Wrong("capping");
        } else {
            for (auto it = capping->begin(); it != capping->end(); ++it) {
                const json& c = it.value();
                if (!c.is_object() || !c.value("maxShows", json(1)).is_number_integer() ||
                    !c.value("periodSeconds", json(60.0)).is_number()) {
                    r.Wrong("capping." + it.key());
                    continue;
                }
                out.capping[it.key()] = AdCapping{c.value("maxShows", 1), c.value("periodSeconds", 60.0)};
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
    r.Read("answerDelaySeconds", out.answerDelaySeconds);
    r.Read("updateErrorMessage", out.updateErrorMessage);
    r.Read("privacyOptionsRequired", out.privacyOptionsRequired);
    r.Read("headlessAccept", out.headlessAccept);
}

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
    rc.Read("latencySeconds", s.remoteConfig.latencySeconds);
    rc.Read("fetchFails", s.remoteConfig.fetchFails);
    rc.Read("wrongTypeKeys", s.remoteConfig.wrongTypeKeys);
    rc.Read("timeoutSeconds", s.remoteConfig.timeoutSeconds);
    SectionReader(root, "social").Read("initFails", s.social.initFails);
    SectionReader(root, "attribution").Read("attributionDelaySeconds", s.attribution.attributionDelaySeconds);
    SectionReader(root, "notifications")
        .Read("permissionGrantedWhenAsked", s.notifications.permissionGrantedWhenAsked);
    SectionReader store(root, "store");
    store.Read("initFails", s.store.initFails);
    store.Read("headlessConfirm", s.store.headlessConfirm);
    store.Read("purchaseFails", s.store.purchaseFails);
    store.Read("failingProducts", s.store.failingProducts);
    SectionReader(root, "haptics").Read("supported", s.haptics.supported);
    SectionReader device(root, "device");
    device.Read("screenWidth", s.device.screenWidth);
    device.Read("screenHeight", s.device.screenHeight);
    device.Read("dpi", s.device.dpi);
    device.Read("graphicsMemoryMb", s.device.graphicsMemoryMb);
    device.Read("sdkLevel", s.device.sdkLevel);
    SectionReader safe = device.Child("safeArea");
    safe.Read("x", s.device.safeArea.x);
    safe.Read("y", s.device.safeArea.y);
    safe.Read("width", s.device.safeArea.width);
    safe.Read("height", s.device.safeArea.height);
    SectionReader(root, "log").Read("eventsKept", s.logEventsKept);
    if (s.logEventsKept < 1) {
        engine::Log::Write("services.json: log.eventsKept below 1; keeping 1");
        s.logEventsKept = 1;
    }
    return s;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view jsonText) {
    // No exceptions: a parse error's message quotes the text around it, which may be a key.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return FromJson(root);
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& shippedDefault) {
    const std::filesystem::path file = dataFolder / "services.json";
    std::optional<std::string> shipped = detail::ReadText(shippedDefault);
    std::optional<std::string> text = detail::ReadText(file);
    if (!text && shipped) {
        std::error_code error;
        std::filesystem::create_directories(dataFolder, error);
        if (detail::WriteTextAtomic(file, *shipped))
            engine::Log::Format("Services: copied the default settings to {}", file.string());
        text = shipped;
    }
    if (text) {
        if (auto settings = Parse(*text)) return *settings;
        engine::Log::Format("Services: {} does not parse; using the shipped default", file.string());
    }
    if (shipped) {
        if (auto settings = Parse(*shipped)) return *settings;
        engine::Log::Format("Services: {} does not parse; using built-in settings", shippedDefault.string());
    } else {
        engine::Log::Format("Services: no shipped settings at {}; using built-in settings",
                            shippedDefault.string());
    }
    return ServiceSettings{};
}

std::vector<std::string> ServiceSettings::SecretValues() const {
    std::vector<std::string> values;
    if (!keys.advertAppKey.empty()) values.push_back(keys.advertAppKey);
    if (!keys.attributionAppToken.empty()) values.push_back(keys.attributionAppToken);
    for (const auto& [name, token] : keys.attributionEventTokens)
        if (!token.empty()) values.push_back(token);
    return values;
}

}  // namespace platform
