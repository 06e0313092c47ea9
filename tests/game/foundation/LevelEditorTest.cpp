// Level records from JSON: the board bound on counts and totals, counted the way the level spawns them.
#include "game/foundation/LevelEditor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetException.h"

namespace {

constexpr const char* kAddress = "Assets/ZorvResources/Levels/Normal/Level 7.asset";

// Packs the text the way the decoder receives an asset; the address matters because refusals have
// to name it.
engine::AssetBytes Bytes(const std::string& text) {
    engine::AssetBytes b;
    b.address = kAddress;
    b.name = "Level 7";
    b.data.assign(text.begin(), text.end());
    return b;
}

// Builds a record from ready-made entry text. A list takes several entries joined by commas, or
// stays empty, and the countdown is fixed at 120.
std::string Record(const std::string& goals, const std::string& trash = "", const std::string& special = "") {
    return R"({"countdownTime": 120, "targetObject": [)" + goals + R"(], "trashObjects": [)" + trash +
           R"(], "specialObjects": [)" + special + "]}";
}

// The count is pasted in as raw JSON, so a test can give a number too large for an int, such as
// 1e39, or a quoted text.
std::string Entry(const std::string& icon, const std::string& count) {
    return R"({"icon": ")" + icon + R"(", "count": )" + count + "}";
}

// Issue 24 (14): a goal count of 2147483646 (or 99999999999, cut to an int by the record read) spawned
// objects inside one frame until memory ran out; 2147483647 overflowed in the rounding.
TEST(LevelEditor, RefusesCountsAndTotalsBeyondTheBoard) {
    struct Case {
        const char* what;
        std::string json;
        std::string refusal;  // part of the message; empty: the record is kept
    };
    const std::string all = "objects in all; a board holds 600 at most";
    // A positive count is rounded up to a multiple of three, zero counts as nine and a negative as
    // nothing, and the three lists share one total. So 300 + 300 + 1 gives 603 and is refused, 598
    // becomes 600 and is kept, and 594 plus a zero gives 603. With -5 between two 300s the total
    // stays 600; with -600 beside 300 and 303 it is 603, because the negative is not subtracted.
    const Case cases[] = {
        {"near INT_MAX", Record(Entry("apple", "2147483646")),
         "asks for 2147483646 'apple' objects in targetObject"},
        {"INT_MAX", Record(Entry("apple", "2147483647")), "asks for 2147483647 'apple'"},
        {"beyond an int", Record(Entry("apple", "99999999999")), "asks for 99999999999 'apple'"},
        {"beyond a float", Record(Entry("apple", "1e39")), "'apple' objects in targetObject"},
        {"one past the bound", Record(Entry("apple", "601")), "asks for 601 'apple'"},
        {"trash", Record(Entry("apple", "3"), Entry("ball", "700")), "'ball' objects in trashObjects"},
        {"special", Record(Entry("apple", "3"), "", Entry("crown", "601")),
         "'crown' objects in specialObjects"},
        {"iconless but huge", Record(Entry("", "2147483646")), "asks for 2147483646 '' objects"},
        {"a total", Record(Entry("a", "300") + "," + Entry("b", "300"), Entry("c", "1")), "603 " + all},
        {"rounded up to the bound", Record(Entry("a", "598")), ""},
        {"zero counts as nine", Record(Entry("a", "594") + "," + Entry("b", "0")), "603 " + all},
        {"at the bound", Record(Entry("a", "300") + "," + Entry("b", "-5") + "," + Entry("c", "300")), ""},
        {"a negative hides nothing",
         Record(Entry("a", "300") + "," + Entry("b", "-600") + "," + Entry("c", "303")), "603 " + all},
    };
    for (const Case& c : cases) {
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(LevelEditor::Decode(Bytes(c.json))) << c.what;
            continue;
        }
        // Caught by hand because the message has to be examined; an exception of another type is
        // not caught here and fails the test.
        try {
            LevelEditor::Decode(Bytes(c.json));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::AssetException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(kAddress), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(LevelEditor, KeepsARecordAtTheBoundAsWritten) {
    // 297 + 300 + 3 is exactly 600, and each count is already a multiple of three. The bound check
    // must leave the stored values alone.
    std::shared_ptr<LevelEditor> level =
        LevelEditor::Decode(Bytes(Record(Entry("apple", "297"), Entry("ball", "300"), Entry("crown", "3"))));
    ASSERT_EQ(level->targetObject.size(), 1u);
    EXPECT_EQ(level->targetObject[0].count, 297);
    EXPECT_EQ(level->trashObjects[0].count, 300);
    EXPECT_EQ(level->specialObjects[0].count, 3);
    EXPECT_EQ(level->countdownTime, 120);
}

TEST(LevelEditor, LeavesTypeErrorsToTheRecordRead) {
    // A text as count, a bare number as list entry and an array as the whole record must all
    // surface as AssetException, so callers have one type to handle.
    EXPECT_THROW(LevelEditor::Decode(Bytes(Record(Entry("apple", "\"many\"")))), engine::AssetException);
    EXPECT_THROW(LevelEditor::Decode(Bytes(R"({"targetObject": [7]})")), engine::AssetException);
    EXPECT_THROW(LevelEditor::Decode(Bytes("[]")), engine::AssetException);
}

}  // namespace
