#pragma once
// The desktop backends' settings: every key and token the services use, plus the simulated outcomes, delays
// and failure switches. Read once at start from services.json in the data folder; owned by whoever builds the
// backends, which copy the parts they need.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Keys and tokens. Never logged, never shown; the only copy on disk is services.json.
struct ServiceKeys {
    std::string advertAppKey;
    std::string attributionAppToken;
    std::map<std::string, std::string> attributionEventTokens;  // by the game's event name
};

// One report of a finished rewarded advert, in the order the simulated service sends them.
enum class RewardedReport { Reward, Close };

struct AdUnitSettings {
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;          // chance that a load finds an advert, 0..1
    bool showFails = false;         // a show of a loaded advert reports show-failed
    bool neverCloses = false;       // the overlay goes away but the closed report never comes
    double countdownSeconds = 5.0;  // until a rewarded advert counts as watched
    double revenue = 0.01;          // US dollars per impression
    std::string network = "simulated_network";
    std::string instanceName = "simulated_instance";
};

struct AdCapping {
    int maxShows = 1;
    double periodSeconds = 60.0;
};

struct AdSettings {
    double initDelaySeconds = 0.2;
    bool initFails = false;
    AdUnitSettings interstitial;
    AdUnitSettings rewarded;
    std::vector<RewardedReport> rewardedReportOrder{RewardedReport::Reward, RewardedReport::Close};
    double impressionDelaySeconds = 0.1;  // worker-thread delay of the impression report
    double bannerHeight = 50.0;           // maximal adaptive height, density-independent pixels
    double bannerLoadDelaySeconds = 1.0;
    bool bannerLoadFails = false;
    double bannerRefreshSeconds = 30.0;  // while displayed; 0 turns refresh off
    double bannerRevenue = 0.001;
    std::map<std::string, AdCapping> capping;  // by placement name
    bool headlessAutoClose = true;  // the headless presenter closes each advert when its countdown ends
    std::uint32_t seed = 1;         // fill-rate draws
};

enum class ConsentOutcome { Required, NotRequired, UpdateError, NeverAnswers };

struct ConsentSettings {
    ConsentOutcome outcome = ConsentOutcome::NotRequired;
    double answerDelaySeconds = 0.5;
    std::string updateErrorMessage = "Simulated consent update error";
    bool privacyOptionsRequired = false;
    bool headlessAccept = true;
};

struct RemoteConfigSettings {
    std::string url;  // file://, http:// or https://; "${ASSETS}" stands for the shipped assets folder
    bool dependenciesAvailable = true;
    double latencySeconds = 0.2;
    bool fetchFails = false;
    std::vector<std::string> wrongTypeKeys;  // fetched values replaced by a text no number or flag reads
    double timeoutSeconds = 10.0;            // bounds the whole fetch, from connecting to the last byte
};

struct SocialSettings {
    bool initFails = false;
};

struct AttributionSettings {
    double attributionDelaySeconds = 2.0;
};

struct NotificationSettings {
    bool permissionGrantedWhenAsked = true;
};

struct StoreSettings {
    bool initFails = false;
    bool headlessConfirm = true;
    bool purchaseFails = false;
    std::vector<std::string> failingProducts;
};

struct HapticsSettings {
    bool supported = false;
};

struct SafeAreaSettings {
    int x = 0, y = 0, width = 1080, height = 1920;
};

struct DeviceSettings {
    int screenWidth = 1080;
    int screenHeight = 1920;
    double dpi = 420.0;
    SafeAreaSettings safeArea;
    int graphicsMemoryMb = 2048;
    int sdkLevel = 34;
};

// What the phone tells about the installed app: its version, its identifier and its store's host.
struct AppSettings {
    std::string version = "1.0.0";
    std::string applicationId = "com.studio.zorv";
    std::string storeHost = "play.google.com";
};

struct ServiceSettings {
    ServiceKeys keys;
    AdSettings ads;
    ConsentSettings consent;
    RemoteConfigSettings remoteConfig;
    SocialSettings social;
    AttributionSettings attribution;
    NotificationSettings notifications;
    StoreSettings store;
    HapticsSettings haptics;
    DeviceSettings device;
    AppSettings app;
    int logEventsKept = 100;  // per service log, for the debug panel

    // Reads dataFolder/services.json, first copying shippedDefault there when it is absent. A file that does
    // not parse falls back to the shipped default, then to the built-in values, each with one log line; a
    // value of the wrong kind keeps its built-in value with one log line naming the key.
    static ServiceSettings Load(const std::filesystem::path& dataFolder,
                                const std::filesystem::path& shippedDefault);
    // Empty when the text does not parse as a JSON object.
    static std::optional<ServiceSettings> Parse(std::string_view jsonText);

    // Every non-empty key and token, for tests that prove none reaches a log.
    std::vector<std::string> SecretValues() const;
};

}  // namespace platform
