/*
 * Keeps a notification schedule that survives restarts. Load restores the state at construction,
 * and Deliver moves entries whose time has come from the scheduled to the delivered list, first at
 * construction and then from Tick. Methods that change the state call Save, which rewrites the
 * whole state file, and add a line to the log. Times are local epoch seconds throughout, so values
 * passed to Tick must use the same scale as the clock.
 */
#include "platform/services/SimulatedNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr std::int64_t checkPeriodSeconds = 60;

// These texts are also the saved form: Load compares with "granted" and "denied", so a text
// changed here must change there too, or a stored answer reads back as NotAsked.
const char* PermissionName(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::NotAsked:
            return "not asked";
        case NotificationPermission::Granted:
            return "granted";
        case NotificationPermission::Denied:
            return "denied";
    }
    return "not asked";
}

// Used for the state file and, with time and type added, for the log lines. FromJson reads the
// same keys, so the two must change together.
json ToJson(const ScheduledNotification& s) {
    const LocalNotification& n = s.notification;
    return {{"id", s.id},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"channelId", n.channelId},
            {"autoCancel", n.autoCancel},
            {"fireAt", s.fireAt},
            {"shown", s.shown}};
}

// A missing key takes the default given here; a key with a value of the wrong type throws, which
// Load catches.
ScheduledNotification FromJson(const json& j) {
    ScheduledNotification s;
    s.id = j.value("id", 0);
    s.notification = {j.value("title", ""),     j.value("text", ""),      j.value("smallIcon", ""),
                      j.value("largeIcon", ""), j.value("channelId", ""), j.value("autoCancel", true)};
    s.fireAt = j.value("fireAt", std::int64_t{0});
    s.shown = j.value("shown", false);
    return s;
}

}  // namespace

SimulatedNotifications::SimulatedNotifications(const NotificationSettings& settings,
                                               const std::filesystem::path& dataFolder,
                                               const engine::Clock& clock, ModalPresenter& presenter,
                                               std::size_t kept)
    : settings(settings),
      file(dataFolder / "notifications.json"),
      clock(clock),
      presenter(presenter),
      log(dataFolder / "notifications.jsonl", kept) {
    // Load comes first because Deliver needs both the schedule and the permission. This first
    // delivery picks up whatever came due while the game was not running, without waiting for the
    // first period of Tick.
    Load();
    const std::int64_t now = clock.LocalEpochSeconds();
    Deliver(now);
    lastCheck = now;
}

void SimulatedNotifications::Load() {
    auto text = detail::ReadText(file);
    if (!text) return;
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Format("Notifications: {} does not parse; starting with no schedule", file.string());
        return;
    }
    // A malformed entry is skipped rather than ending the load: the rest of the schedule still fires.
    try {
        for (const json& c : root.value("channels", json::array()))
            channels.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                                c.value("importance", 3)});
        for (const json& s : root.value("scheduled", json::array())) scheduled.push_back(FromJson(s));
        for (const json& s : root.value("delivered", json::array())) delivered.push_back(FromJson(s));
        std::string p = root.value("permission", "not asked");
        permission = p == "granted"  ? NotificationPermission::Granted
                     : p == "denied" ? NotificationPermission::Denied
                                     : NotificationPermission::NotAsked;
        // Keeps new ids at 1 or above whatever the file holds.
        nextId = std::max(1, root.value("nextId", 1));
    } catch (const json::exception&) {
        engine::Log::Format("Notifications: {} holds a malformed entry; the rest is kept", file.string());
    }
}

// Writes the complete state each time, so it must run after the change it is to keep.
void SimulatedNotifications::Save() const {
    json root{{"permission", PermissionName(permission)}, {"nextId", nextId}};
    json c = json::array(), s = json::array(), d = json::array();
    for (const auto& ch : channels)
        c.push_back({{"id", ch.id},
                     {"name", ch.name},
                     {"description", ch.description},
                     {"importance", ch.importance}});
    for (const auto& n : scheduled) s.push_back(ToJson(n));
    for (const auto& n : delivered) d.push_back(ToJson(n));
    root["channels"] = std::move(c);
    root["scheduled"] = std::move(s);
    root["delivered"] = std::move(d);
    detail::WriteTextAtomic(file, root.dump(2));
}

// The id identifies a channel: registering it again overwrites the old entry in place, so the list
// gains no duplicate.
void SimulatedNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto same =
        std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (same != channels.end())
        *same = channel;
    else
        channels.push_back(channel);
    Save();
    Append(json{
        {"time", clock.LocalEpochSeconds()}, {"type", "channel"}, {"id", channel.id}, {"name", channel.name}}
               .dump());
}

// At time 1000 a delay of 90 gives fireAt 1090. A delay of zero or less is already due, but
// nothing is delivered here; it waits for the next check in Tick.
int SimulatedNotifications::Schedule(const LocalNotification& notification, std::int64_t delaySeconds) {
    ScheduledNotification s{nextId++, notification, clock.LocalEpochSeconds() + delaySeconds, false};
    scheduled.push_back(s);
    // Saved after nextId has moved on, so the next run continues the numbering and does not give
    // this id out again.
    Save();
    json line = ToJson(s);
    line["time"] = clock.LocalEpochSeconds();
    line["type"] = "scheduled";
    Append(line.dump());
    return s.id;
}

void SimulatedNotifications::CancelAll() {
    // Counted before the lists are emptied: two scheduled and three delivered give 5. nextId is
    // left alone, so cancelled ids are not reused.
    const std::size_t count = scheduled.size() + delivered.size();
    scheduled.clear();
    delivered.clear();
    Save();
    Append(json{{"time", clock.LocalEpochSeconds()}, {"type", "cancelAll"}, {"count", count}}.dump());
}

void SimulatedNotifications::RequestPermission() {
    // Once answered, the system does not ask again; a repeated request just returns.
    if (permission == NotificationPermission::NotAsked)
        permission = settings.permissionGrantedWhenAsked ? NotificationPermission::Granted
                                                         : NotificationPermission::Denied;
    // A repeated request also gets here and logs the answer already held.
    Save();
    Append(json{{"time", clock.LocalEpochSeconds()},
                {"type", "permissionRequest"},
                {"permission", PermissionName(permission)}}
               .dump());
}

void SimulatedNotifications::OpenAppSettings() {
    // No shell, no process: the settings screen is a notice.
    engine::Log::Write("Notifications: the app's settings screen was requested");
    Append(json{{"time", clock.LocalEpochSeconds()}, {"type", "appSettings"}}.dump());
    presenter.Notice("App settings: allow notifications for this game in the system settings.");
}

// With the last check at 1000, a call at 1059 returns and one at 1060 delivers. A notification can
// therefore go out up to about a period after its fireAt.
void SimulatedNotifications::Tick(std::int64_t nowLocalEpochSeconds) {
    if (nowLocalEpochSeconds - lastCheck < checkPeriodSeconds) return;
    lastCheck = nowLocalEpochSeconds;
    Deliver(nowLocalEpochSeconds);
}

void SimulatedNotifications::Deliver(std::int64_t now) {
    // Moves the due entries to the back and keeps the order within both groups. At now = 100, the
    // times 150, 90, 200, 100 become 150, 200 and then 90, 100; an entry due exactly now is
    // included. Delivery follows the order of scheduling, not of fireAt.
    auto due = std::stable_partition(scheduled.begin(), scheduled.end(),
                                     [&](const ScheduledNotification& s) { return s.fireAt > now; });
    // Nothing due means no file write, which is the usual result of a check.
    if (due == scheduled.end()) return;
    for (auto it = due; it != scheduled.end(); ++it) {
        // Without the permission the platform delivers nothing visible.
        it->shown = permission == NotificationPermission::Granted;
        json line = ToJson(*it);
        line["time"] = now;
        line["type"] = "delivered";
        Append(line.dump());
        // Copied after shown is set, so the delivered list holds the result. An entry not shown
        // for lack of permission moves as well and is not tried again once permission is granted.
        delivered.push_back(*it);
    }
    // Erased only after the loop, which still walks this range; one save then covers the whole
    // batch.
    scheduled.erase(due, scheduled.end());
    Save();
}

}  // namespace platform
