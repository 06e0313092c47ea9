// The command line's outside names are refused before the game writes a file or opens a window.
#include "app/StartChecks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameScenes.h"
#include "tests/support/TempDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// An asset folder holding only the first `levels` level records.
void MakeContent(const fs::path& root, int levels) {
    // The streams below do not create folders, and a failed open would pass silently, so the whole
    // path has to exist first.
    fs::create_directories(root / "ZorvResources/Levels/Normal");
    for (int n = 1; n <= levels; ++n)
        std::ofstream(root / ("ZorvResources/Levels/Normal/Level " + std::to_string(n) + ".asset")) << "{}";
}

// Only builds the paths and creates neither folder. The data folder stays absent until something
// makes it, which lets a test detect a write by its mere existence.
AppOptions Options(const engine::TempDir& dir) {
    AppOptions o;
    o.assetsDir = (dir / "assets").string();
    o.dataDir = (dir / "data").string();
    return o;
}

TEST(StartChecks, LevelMustLieWithinTheRecordsFoundAndTheRoad) {
    engine::TempDir dir;
    MakeContent(dir / "assets", 3);
    // Level 5 without level 4: the records end at the gap.
    std::ofstream(dir / "assets/ZorvResources/Levels/Normal/Level 5.asset") << "{}";
    struct Case {
        std::int64_t level;
        bool accepted;
    };
    // With records 1, 2, 3 and 5 on disk, 3 is the last level accepted: 4 has no record, and 5 has
    // one but lies past the gap. The two huge values need the 64-bit field; cut to 32 bits,
    // INT64_MAX would turn into -1.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{4, false}, Case{5, false},
                         Case{-1, false}, Case{99999999999, false}, Case{INT64_MAX, false}}) {
        AppOptions o = Options(dir);
        o.level = c.level;
        const std::string error = CheckStartOptions(o);
        if (c.accepted) {
            EXPECT_EQ(error, "") << c.level;
        } else {
            // The upper bound in the message is the end of the unbroken run, 3, and not the
            // highest record present, 5.
            EXPECT_EQ(error, "--level must be a level from 1 to 3") << c.level;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "a check writes nothing";
}

TEST(StartChecks, ShippedContentHoldsTheWholeRoad) {
    // The asset folder keeps its default here, so the bounds 201 and 202 depend on the real
    // content. A change in the number of levels has to be followed here and in the messages
    // expected from the executable below.
    AppOptions o;
    o.dataDir = "/tmp";
    o.level = 201;
    EXPECT_EQ(CheckStartOptions(o), "");
    o.level = 202;
    EXPECT_EQ(CheckStartOptions(o), "--level must be a level from 1 to 201");
}

TEST(StartChecks, RefusesFoldersThatCannotServe) {
    engine::TempDir dir;
    MakeContent(dir / "assets", 1);
    fs::create_directories(dir / "empty");
    std::ofstream(dir / "file") << "x";
    struct Case {
        const char* what;
        std::string assets, data, expected;
    };
    const std::string root = dir.Path().string();
    // Each data folder case is paired with the valid asset folder, so that an asset error cannot
    // hide the message under test.
    const std::vector<Case> cases = {
        {"missing assets", root + "/none", root + "/data",
         "the asset folder '" + root + "/none' does not exist"},
        {"assets without content", root + "/empty", root + "/data",
         "the asset folder '" + root +
             "/empty' holds no game content (no 'Assets/ZorvResources/Levels/Normal/Level 1.asset')"},
        {"assets a file", root + "/file", root + "/data",
         "the asset folder '" + root + "/file' is not a folder"},
        {"data a file", root + "/assets", root + "/file",
         "the data folder '" + root + "/file' is a file, not a folder"},
        {"data under a file", root + "/assets", root + "/file/sub",
         "the data folder '" + root + "/file/sub' cannot be made: '" + root + "/file' is a file"},
        {"data to be made", root + "/assets", root + "/new/deeper", ""},
    };
    for (const Case& c : cases) {
        AppOptions o;
        o.assetsDir = c.assets;
        o.dataDir = c.data;
        EXPECT_EQ(CheckStartOptions(o), c.expected) << c.what;
    }
    // The last case was accepted with an empty error, yet neither "new" nor "deeper" may have been
    // made by the check.
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(StartChecks, UnknownSceneNamesTheValidOnes) {
    engine::TempDir dir;
    MakeContent(dir / "assets", 1);
    AppOptions o = Options(dir);
    o.scene = "Gameplay";
    // "Gameplay" differs from the valid "GamePlay" only in the case of one letter, so this also
    // pins that names are matched exactly.
    EXPECT_EQ(CheckStartOptions(o), "unknown scene 'Gameplay'; the scenes are Loading, Menu, GamePlay");
    for (const std::string& name : GameSceneNames()) {
        o.scene = name;
        EXPECT_EQ(CheckStartOptions(o), "") << name;
    }
}

TEST(StartChecks, EveryNamedSceneIsRegistered) {
    engine::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0 / 60;
    o.dataDir = (dir / "data").string();
    // Constructing the game is enough for its scenes to be looked up; no scene is entered and no
    // frame is run.
    App game(o);
    for (const std::string& name : GameSceneNames()) EXPECT_TRUE(game.Scenes().HasScene(name)) << name;
}

// The executable itself, without a display: a window opened first would end it with status 3.
struct ProcessRun {
    // The exit code, or -1 when the pipe could not be opened or the command did not exit normally.
    int status;
    std::string output;
};

// The arguments go through a shell as they stand, so callers put paths in single quotes. Error
// output is merged into the pipe, and a message is found on either stream.
ProcessRun RunZorv(const std::string& args) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" ZORV_BINARY "' " + args + " 2>&1";
    ProcessRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A longer line arrives in pieces of at most 255 characters, which the appending joins again.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // Closing waits for the command and yields a wait status, not the exit code: an exit with 2
    // has to be unpacked before it can be compared.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(StartChecks, TheGameRefusesWithStatusTwoBeforeWritingOrOpeningAWindow) {
    engine::TempDir dir;
    std::ofstream(dir / "file") << "x";
    const std::string root = dir.Path().string();
    // The leading space lets this be appended directly to other arguments. The case that tests the
    // data folder itself leaves it out and passes its own.
    const std::string data = " --data-dir '" + root + "/data'";
    struct Case {
        std::string args, message;
    };
    const std::vector<Case> cases = {
        {"--level 99999999999" + data, "--level must be a level from 1 to 201"},
        {"--level 202" + data, "--level must be a level from 1 to 201"},
        {"--level 0" + data, "--level must be a level from 1 to 201"},
        {"--assets '" + root + "/none'" + data, "does not exist"},
        {"--assets '" + root + "'" + data, "holds no game content"},
        {"--data-dir '" + root + "/file'", "is a file, not a folder"},
        {"--scene Bogus" + data, "the scenes are Loading, Menu, GamePlay"},
    };
    for (const Case& c : cases) {
        ProcessRun run = RunZorv(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(fs::exists(dir / "data")) << c.args;
    }
}

}  // namespace
}  // namespace app
