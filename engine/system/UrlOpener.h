#pragma once
// Opens a web address in the system's browser (the store page, the privacy policy). Only http and https
// addresses of printable characters are handed on, each logged; the desktop opener is SDL_OpenURL, which
// runs the system's opener with the address as one argument, never through a shell. Tests replace the
// opener. Static; main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
  public:
    using Opener = std::function<bool(const std::string& url)>;

    // False with a log line when the address is refused or the opener fails.
    static bool Open(std::string_view url);
    // Empty restores the system's opener.
    static void SetOpener(Opener opener);
    // Why the address is refused; empty when it may be opened.
    static std::string Refusal(std::string_view url);

  private:
    static Opener& Current();
};

}  // namespace engine
