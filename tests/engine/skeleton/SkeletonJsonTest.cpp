// A malformed skeleton file fails its load with the file's name and where in it the fault is.
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixture.h"

namespace engine {
namespace {

// One malformed text with the place its error must point to. The label becomes the test's name, so
// labels must stay distinct once their punctuation and spaces turn into underscores.
struct BadFile {
    const char* label;
    std::string text;
    const char* where;  // expected in the message, after the file name
};

// The least that gets a load past its bones, for cases whose fault comes later. It is a bare
// member without a trailing comma, so each case adds its own.
const std::string Bones = R"("bones": [ { "name": "root" } ])";

class MalformedSkeleton : public ::testing::TestWithParam<BadFile> {};

// Reaching FAIL means the text loaded. Only SkeletonLoadError is caught, so an exception of
// another type also fails the test.
TEST_P(MalformedSkeleton, FailsNamingFileAndPosition) {
    const BadFile& c = GetParam();
    try {
        SkeletonJson::Read(c.text, "broken.json");
        FAIL() << "loaded " << c.label;
    } catch (const SkeletonLoadError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix rather than for the name somewhere in the message.
        EXPECT_EQ(message.rfind("broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
    }
}

// Text that is not valid JSON is reported by line and column; the first case breaks off on its
// third line. Other faults are reported by a path with indices from zero, so rotate/1/time is the
// time of the second key. The region case starts at x 4 and is 8 wide, ending at 12 in an atlas 8
// wide. In the last case the repeated "s" at index 1 is the entry blamed, though what is absent is
// "t".
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSkeleton,
    ::testing::Values(
        BadFile{"cut short", "{\n  \"skeleton\": \"x\",\n  \"bones\": [", "line 3, column"},
        BadFile{"not an object", "[1, 2]", "at /: expected an object"},
        BadFile{"no bones", R"({ "skeleton": "x" })", "\"bones\" is missing"},
        BadFile{"parent after child",
                R"({ "skeleton": "x", "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })",
                "at /bones/0/parent"},
        BadFile{"number as text", R"({ "skeleton": "x", "bones": [ { "name": "a", "x": "3" } ] })",
                "at /bones/0/x: expected a number"},
        BadFile{"slot on unknown bone",
                R"({ "skeleton": "x", )" + Bones + R"(, "slots": [ { "name": "s", "bone": "q" } ] })",
                "at /slots/0/bone"},
        BadFile{
            "atlas outside its folder",
            R"({ "skeleton": "x", "atlas": { "image": "../../etc/a.png", "width": 8, "height": 8, "regions": [] }, )" +
                Bones + "}",
            "at /atlas/image"},
        BadFile{"region outside the atlas",
                R"({ "skeleton": "x", "atlas": { "image": "a.png", "width": 8, "height": 8,
                     "regions": [ { "name": "r", "x": 4, "y": 0, "w": 8, "h": 8 } ] }, )" +
                    Bones + "}",
                "at /atlas/regions/0"},
        BadFile{"keys out of order",
                R"({ "skeleton": "x", )" + Bones +
                    R"(, "animations": [ { "name": "a", "bones": [ { "bone": "root",
                     "rotate": [ { "time": 1 }, { "time": 0.5 } ] } ] } ] })",
                "at /animations/0/bones/0/rotate/1/time"},
        BadFile{"Bezier x outside 0..1",
                R"({ "skeleton": "x", )" + Bones +
                    R"(, "animations": [ { "name": "a", "bones": [ { "bone": "root",
                     "rotate": [ { "time": 0, "curve": [2, 0, 0.5, 1] } ] } ] } ] })",
                "at /animations/0/bones/0/rotate/0/curve"},
        BadFile{"unknown event",
                R"({ "skeleton": "x", )" + Bones +
                    R"(, "animations": [ { "name": "a", "events": [ { "time": 0, "name": "boom" } ] } ] })",
                "at /animations/0/events/0/name: unknown event 'boom'"},
        BadFile{"draw order missing a slot",
                R"({ "skeleton": "x", )" + Bones +
                    R"(, "slots": [ { "name": "s", "bone": "root" }, { "name": "t", "bone": "root" } ],
                     "animations": [ { "name": "a", "drawOrder": [ { "time": 0, "order": [ "s", "s" ] } ] } ] })",
                "at /animations/0/drawOrder/0/order/1"}),
    [](const auto& info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores here, so "cut short" becomes
        // cut_short. The cast is needed because isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SkeletonJson, ReadsTheRigWithDefaultsFilledIn) {
    auto data = test::LoadRig();
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are kept as indices into bones: hand is entry 2 and its parent, arm, is entry 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[1].scaleX, 1);
    // Skins look attachments up by slot index and name; 1 is the hat slot.
    const RegionAttachment* hat = data->FindSkin("red")->GetAttachment(1, "hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->width, 32);  // from its region
    // The file states no duration; it comes from the last key, at 3 s in "swing".
    EXPECT_EQ(data->FindAnimation("swing")->duration, 3);
    EXPECT_EQ(data->FindAnimation("pulse")->events[0].intValue, 7);  // the event's default
}

TEST(SkeletonJson, PlainFileNamesOnly) {
    EXPECT_TRUE(SkeletonJson::IsPlainFileName("Chest atlas-2.png"));
    // Refused are the empty name, names that start with dots, both kinds of slash and a control
    // character. The name accepted above shows that spaces, hyphens and an inner dot are allowed.
    for (const char* bad : {"", "..", "a/b.png", "..png", "/etc/passwd", "a\\b.png", "x\n.png"})
        EXPECT_FALSE(SkeletonJson::IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace engine
