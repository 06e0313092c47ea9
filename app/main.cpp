#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/StartChecks.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "zorv: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    // Before the game writes anything or opens a window.
    if (std::string error = app::CheckStartOptions(*parsed.options); !error.empty()) {
        std::fprintf(stderr, "zorv: %s\n", error.c_str());
        return 2;
    }
    app::App game(*parsed.options);
    return game.Run();
}
