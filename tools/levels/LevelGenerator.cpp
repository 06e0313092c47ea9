#include "tools/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/common/SplitMix.h"
#include "tools/story/StoryGenerator.h"

namespace {

using tools::SplitMix;

constexpr std::uint64_t Seed = 0x5EED201;

int RoundUpToThree(int n) {
    return (n + 2) / 3 * 3;
}
int RoundToFive(float s) {
    return static_cast<int>(std::lround(s / 5.0f)) * 5;
}

nlohmann::ordered_json Entry(const std::string& type, int count, bool quest = false) {
    return {{"icon", type}, {"count", count}, {"IsQuestObject", quest}};
}

nlohmann::ordered_json Reward(const char* type, int count, const char* contact = "") {
    return {{"icon", type}, {"count", count}, {"contact", contact}};
}

// Every fifth level pays a reward on the road map, in this cycle; hard levels add coins.
nlohmann::ordered_json Rewards(int number, bool hard) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (number % 5 == 0) {
        switch ((number / 5) % 7) {
            case 0:
                list.push_back(Reward("Gold", 50));
                break;
            case 1:
                list.push_back(Reward("Boost_Magnet", 1));
                break;
            case 2:
                list.push_back(Reward("Gold", 100));
                break;
            case 3:
                list.push_back(Reward("Boost_Undo", 1));
                break;
            case 4:
                list.push_back(Reward("InfinityLifeTime", 900, "s"));
                break;
            case 5:
                list.push_back(Reward("Boost_Fan", 1));
                break;
            default:
                list.push_back(Reward("Boost_Freeze", 1));
                break;
        }
    }
    if (hard && number >= 20) list.push_back(Reward("Gold", 25 * (1 + number / 50)));
    return list;
}

}  // namespace

const std::vector<std::string>& LevelGenerator::ObjectTypes() {
    // Big, plainly different shapes first; thin tools and look-alikes (lemon/orange, dice/rubik_cube) later.
    static const std::vector<std::string> types = {
        "apple",        "donut",      "ball",     "rubber_duck", "cupcake",    "gift_box",   "orange",
        "toy_car",      "banana",     "mushroom", "teddy_bear",  "ice_cream",  "cherry",     "dice",
        "toy_brick",    "strawberry", "pumpkin",  "lollipop",    "mug",        "top_hat",    "burger",
        "carrot",       "snowman",    "cookie",   "bell",        "grapes",     "robot",      "pear",
        "trophy",       "cactus",     "candy",    "macaron",     "pineapple",  "padlock",    "teapot",
        "spinning_top", "chess_pawn", "yoyo",     "popsicle",    "lemon",      "rubik_cube", "key",
        "magnifier",    "hammer",     "pencil",   "screwdriver", "paint_brush"};
    return types;
}

std::string LevelGenerator::QuestItem(int index) {
    const auto& items = StoryGenerator::QuestItemsByLevelIndex();
    auto it = items.find(index);
    return it == items.end() ? std::string() : it->second;
}

bool LevelGenerator::IsHard(int index) {
    int number = index + 1;
    return (number % 10 == 0) || (number >= 55 && number % 10 == 5);
}

std::string LevelGenerator::FileName(int index) {
    return "Level " + std::to_string(index + 1) + ".asset";
}

std::string LevelGenerator::Text(int index) {
    return Make(index).dump(2) + "\n";
}

nlohmann::ordered_json LevelGenerator::Make(int index) {
    const int number = index + 1;
    const float p = static_cast<float>(index) / (LevelCount - 1);  // 0 at level 1, 1 at level 201
    const bool hard = IsHard(index);
    SplitMix rng{Seed + static_cast<std::uint64_t>(index) * 0x1000193ull};

    // Which types this level may use: the introduced ones, the newest more likely.
    const std::vector<std::string>& all = ObjectTypes();
    int introduced = std::min(static_cast<int>(all.size()), 6 + index / 2);
    std::vector<std::string> pool(all.begin(), all.begin() + introduced);
    for (int i = introduced - 1; i > 0; --i)
        std::swap(pool[static_cast<std::size_t>(i)], pool[rng.Below(i + 1)]);
    // A story level's item is one more goal of its own; it must not also come as a plain goal or filler.
    const std::string questItem = QuestItem(index);
    if (!questItem.empty()) std::erase(pool, questItem);

    // Objects on the board: a dozen at first, about two hundred at the end; hard levels a quarter more.
    float wobble = 0.9f + 0.2f * rng.Unit();
    int total =
        RoundUpToThree(static_cast<int>((12 + 150 * std::pow(p, 0.85f)) * (hard ? 1.25f : 1.0f) * wobble));
    total = std::min(total, 201);  // the pile's physics and the bar's pace are tuned for about 200
    if (number <= 2) total = 6 * number;

    // Goals: two kinds at first, up to five; each 3 to 12 objects.
    int goalKinds = std::clamp(2 + static_cast<int>(p * 3.6f) + (hard ? 1 : 0), 2, 5);
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    nlohmann::ordered_json trash = nlohmann::ordered_json::array();
    std::size_t next = 0;
    int placed = 0;
    int maxGoalThrees = 1 + static_cast<int>(p * 3);
    for (int k = 0; k < goalKinds && next < pool.size(); ++k) {
        int count = number <= 2 ? 3 * number : 3 * (1 + rng.Below(maxGoalThrees));
        goals.push_back(Entry(pool[next++], count));
        placed += count;
    }
    if (!questItem.empty()) {
        goals.push_back(Entry(questItem, 3, true));
        placed += 3;
    }
    // The first levels teach the goals alone; filler comes from level 4 on.
    if (number >= 4) {
        while (placed < total && next < pool.size()) {
            int count = std::min(3 * (1 + rng.Below(number < 30 ? 2 : 3)), RoundUpToThree(total - placed));
            trash.push_back(Entry(pool[next++], count));
            placed += count;
        }
        // Out of new kinds: the remainder tops up the filler already listed.
        for (std::size_t i = 0; placed < total && !trash.empty(); i = (i + 1) % trash.size()) {
            trash[i]["count"] = trash[i]["count"].get<int>() + 3;
            placed += 3;
        }
    }

    // Time: seconds per object fall from four to under one and a half; hard levels are tighter still.
    float perObject = 4.0f - 2.65f * std::pow(p, 0.6f);
    int countdown = std::max(30, RoundToFive((40 - 20 * p + placed * perObject) * (hard ? 0.9f : 1.0f)));

    // Slots: seven, then six on some later levels and five on late hard ones.
    int slots = 7;
    if (number > 120 && hard)
        slots = 5;
    else if (number > 60 && (hard || number % 3 == 0))
        slots = 6;

    // Special items: the bomb and the clock are introduced by their tutorials at levels 8 and 18, then
    // return now and then; crowns from the road map's unlock level on (they only spawn once it is unlocked).
    nlohmann::ordered_json specials = nlohmann::ordered_json::array();
    bool bomb = number == 8 || (number > 20 && number % 9 == 8);
    bool clock = number == 18 || (number > 20 && (number % 7 == 4 || hard));
    if (bomb && !trash.empty()) specials.push_back(Entry("bomb", 1));
    if (clock) specials.push_back(Entry("clock", 1));
    if (number >= 12) specials.push_back(Entry("crown_blue", hard ? 3 : 2));

    nlohmann::ordered_json record;
    record["levelIndex"] = index;
    record["isHard"] = hard;
    record["countdownTime"] = countdown;
    record["secTwoStar"] = hard ? 15 : 20;
    record["secThreeStar"] = hard ? 40 : (number > 100 ? 45 : 50);
    record["totalPlaneBox"] = slots;
    record["targetObject"] = goals;
    record["trashObjects"] = trash;
    record["specialObjects"] = specials;
    record["rewardItems"] = Rewards(number, hard);
    return record;
}
