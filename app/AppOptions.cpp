/*
 * Turns the command line into plain option values or a single error message. The arguments are
 * walked once; an option that needs a value takes the next argument, and the first thing that
 * cannot be accepted ends the parse. A number counts only when its whole text is used up, and the
 * level alone is clamped instead of refused when it is too large. Nothing is printed and nothing
 * exits here, so the caller acts on the help flag and on errors.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace app {

namespace {

// Trailing characters are refused, so "12x" is no number. For integers from_chars also refuses a
// leading space or plus sign, a value out of range, and a minus sign when T is unsigned.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod also accepts exponents, "inf" and "nan", so the caller's range test has to deal
        // with those.
        out = static_cast<T>(std::strtod(text.c_str(), &end));
        return end == text.c_str() + text.size();
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc{} && ptr == text.data() + text.size();
    }
}

// A whole number, saturated at the int64 ends instead of refused, so a huge level gets the range message.
bool ParseSaturated(const std::string& text, std::int64_t& out) {
    // On overflow from_chars still moves ptr past all the digits, so the full-match test can come
    // first: twenty nines saturate, while twenty nines and an "x" are refused.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ptr != text.data() + text.size() || text.empty()) return false;
    if (ec == std::errc::result_out_of_range) {
        out = text[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                             : std::numeric_limits<std::int64_t>::max();
        return true;
    }
    return ec == std::errc{};
}

}  // namespace

std::string Usage() {
    return "usage: zorv [options]\n"
           "  --headless             no window and no audio device\n"
           "  --data-dir DIR         saved progress, settings and logs (default: the user data folder)\n"
           "  --assets DIR           asset root (default: the game's assets/ folder)\n"
           "  --scene NAME           start scene (default: Loading)\n"
           "  --quit-after-frames N  quit after N frames\n"
           "  --fixed-dt SECONDS     step the clock by SECONDS each frame instead of real time\n"
           "  --seed N               seed every random draw\n"
           "  --screenshot PATH      write the last frame as PNG before quitting\n"
           "  --level N              make level N (from 1) the current level first\n"
           "  --help                 this text\n";
}

// A repeated option overwrites the earlier one, so the last one given wins.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the main loop does not read it as an option of its own,
        // whatever it looks like.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            // An empty folder is refused because App takes an empty dataDir to mean the default
            // one.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath) || o.screenshotPath.empty())
                return fail("--screenshot needs a path");
        } else if (a == "--quit-after-frames") {
            std::int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--quit-after-frames needs a count >= 0");
            o.quitAfterFrames = n;
        } else if (a == "--fixed-dt") {
            double dt = 0;
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too; 0 is refused and 1 is accepted.
            if (!value(v) || !ParseNumber(v, dt) || !(dt > 0 && dt <= 1))
                return fail("--fixed-dt needs seconds between 0 and 1");
            o.fixedDt = dt;
        } else if (a == "--level") {
            std::int64_t n = 0;
            if (!value(v) || !ParseSaturated(v, n)) return fail("--level needs a level number");
            o.level = n;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else {
            return fail(fmt::format("unknown option '{}'", a));
        }
    }
    return {o, {}};
}

// A variable that is set but empty counts as unset. The last choice is relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zorv";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/zorv";
    return "zorv-data";
}

}  // namespace app
