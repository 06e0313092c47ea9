/*
 * Puts an address through Refusal and, if that returns no reason, hands it to the current opener,
 * a function-local static that starts as SystemOpen and that SetOpener swaps.
 */
#include "engine/system/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool SystemOpen(const std::string& url) {
    // SDL returns 0 on success, which tells nothing about whether the page loaded.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Format("Open URL: the system could not open it ({})", SDL_GetError());
    return false;
}
}  // namespace

UrlOpener::Opener& UrlOpener::Current() {
    static Opener opener = SystemOpen;
    return opener;
}

void UrlOpener::SetOpener(Opener opener) {
    Current() = opener ? std::move(opener) : Opener(SystemOpen);
}

std::string UrlOpener::Refusal(std::string_view url) {
    if (url.size() > 2048) return "longer than 2048 characters";
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web) return "not an http or https address";
    const std::size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return "no host";
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return "spaces, control or non-ASCII characters (percent-encode them)";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    const std::string refusal = Refusal(url);
    if (!refusal.empty()) {
        Log::Format("Open URL refused: {}", refusal);
        return false;
    }
    Log::Format("Open URL: {}", url);
    return Current()(std::string(url));
}

}  // namespace engine
