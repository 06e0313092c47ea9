#pragma once
// How the offer loaders read their record: the remote text when it is not empty and reads well, else the
// shipped file. A remote text that does not read costs one log line and falls back; a shipped file that
// does not read leaves the caller's record as it was (none); a shipped file that cannot be loaded fails the
// task, as the store set-up behind it expects.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "game/foundation/DynamicLoading.h"

template <typename Record>
using OfferParser = std::optional<Record> (*)(std::string_view, std::string&);

template <typename Record>
engine::Task<std::optional<Record>> LoadOfferFile(std::string remote, std::string remoteKey,
                                                  std::string address, OfferParser<Record> parse) {
    std::string why;
    if (!remote.empty()) {
        if (std::optional<Record> record = parse(remote, why)) co_return record;
        engine::Log::Format("The remote \"{}\" does not read ({}); using {}", remoteKey, why, address);
    }
    const std::string text = co_await DynamicLoading::LoadJsonAsync(address);
    if (text.empty()) co_return std::nullopt;
    std::optional<Record> record = parse(text, why);
    if (!record) engine::Log::Format("{} does not read ({}); the offer keeps its record", address, why);
    co_return record;
}
