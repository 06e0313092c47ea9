#include "tools/story/StoryGenerator.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace {

using json = nlohmann::ordered_json;

// In the order of the game's enumerations, whose numbers the records store.
constexpr std::array<const char*, 12> kStates = {
    "Sad",         "Sad_Happy",   "Normal_Happy", "Sock",       "Normal",  "Sad_Happy_Normal",
    "Pose_Normal", "Pose_MakeUp", "None",         "Sock_Happy", "Playful", "Playful_Happy"};
constexpr std::array<const char*, 3> kTools = {"None", "Tool", "BG"};
constexpr std::array<const char*, 4> kBackgrounds = {"Grass", "Leather", "Wooden", "Other"};
// The cinematic kinds in their numbering.
constexpr std::array<const char*, 7> kCinematics = {
    "None",        "Video_Intro",        "Video_Outro",       "Spine_Intro",
    "Spine_Outro", "HelpHerVideo_Intro", "HelpHerVideo_Outro"};

template <std::size_t N>
int NumberOf(const std::array<const char*, N>& names, const std::string& name, const char* what) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    throw std::runtime_error(std::string("story source: unknown ") + what + " '" + name + "'");
}

json Line(const json& line) {
    const std::string speaker = line.at("speaker").get<std::string>();
    return {{"character_name", speaker},
            {"character_sprite", StoryGenerator::SpeakerSprite(speaker)},
            {"dialogue", line.at("text").at("en")},
            {"languageDialogue", line.at("text")}};
}

json Quest(const json& q) {
    json conversation = json::array();
    // The closing line, and the other speaker's answer where there is one.
    for (const char* key : {"line", "reply"})
        if (q.contains(key)) conversation.push_back(Line(q.at(key)));
    auto state = [&q](const char* key, const char* fallback) {
        return NumberOf(kStates, q.value(key, std::string(fallback)), "mood");
    };
    return {{"questItemName", q.at("item")},
            {"level", q.at("level")},
            {"isUpdateSkinFirst", q.value("isUpdateSkinFirst", false)},
            {"focusPart", q.at("focusPart")},
            {"conversation_end", conversation},
            {"timeDelayShowConversation", q.value("delay", 0.0)},
            {"toolType", NumberOf(kTools, q.at("tool").get<std::string>(), "tool")},
            {"tool_animation_name", q.value("animation", std::string())},
            {"startState", state("startState", "Sad")},
            {"poseState", state("poseState", "Pose_Normal")},
            {"reciveState", state("reciveState", "Sad_Happy")},
            {"endState", state("endState", "Sad")}};
}

json Rewards(const json& rewards) {
    json out = json::array();
    for (const json& r : rewards)
        out.push_back(
            {{"icon", r.at("icon")}, {"count", r.at("count")}, {"contact", r.value("contact", "")}});
    return out;
}

}  // namespace

const json& StoryGenerator::Source() {
    static const json source = [] {
        std::ifstream in(std::string(ZORV_SOURCE_DIR) + "/tools/story/sources/story.json", std::ios::binary);
        if (!in) throw std::runtime_error("story source: tools/story/sources/story.json cannot be read");
        return json::parse(in);
    }();
    return source;
}

int StoryGenerator::ChapterCount() {
    return static_cast<int>(Source().at("chapters").size());
}

std::string StoryGenerator::FileName(int chapter) {
    std::string n = std::to_string(chapter + 1);
    return (n.size() < 2 ? "0" + n : n) + ".json";
}

std::string StoryGenerator::SpeakerSprite(const std::string& speaker) {
    return "Assets/ZorvResources/Stories/Characters/" +
           Source().at("speakers").at(speaker).get<std::string>() + ".png";
}

json StoryGenerator::Make(int chapter) {
    const json& chapters = Source().at("chapters");
    const json& c = chapters.at(static_cast<std::size_t>(chapter));
    const int levelStart =
        chapter == 0
            ? 1
            : chapters.at(static_cast<std::size_t>(chapter - 1)).at("quests").back().at("level").get<int>() +
                  1;
    json quests = json::array();
    for (const json& q : c.at("quests")) quests.push_back(Quest(q));
    json intro_lines = json::array();
    for (const json& line : c.at("intro")) intro_lines.push_back(Line(line));
    json record;
    record["chapterIndex"] = chapter;
    record["id"] = c.at("id");
    record["chapter_name"] = c.at("chapter_name");
    record["bGType"] = NumberOf(kBackgrounds, c.at("background").get<std::string>(), "background");
    record["LanguageDescription"] = c.at("description");
    record["levelStart"] = levelStart;
    record["levelEnd"] = c.at("quests").back().at("level");
    const int introKind = NumberOf(kCinematics, c.value("introCinematic", std::string("None")), "cinematic");
    const int outroKind = NumberOf(kCinematics, c.value("outroCinematic", std::string("None")), "cinematic");
    record["intro"] = {{"chapterTransitionType", introKind}, {"conversations", intro_lines}};
    record["outro"] = {{"chapterTransitionType", outroKind}, {"conversations", json::array()}};
    record["Quests"] = quests;
    record["completeRewards"] = Rewards(c.at("rewards"));
    return {{"chapter", record}};
}

std::string StoryGenerator::Text(int chapter) {
    return Make(chapter).dump(2) + "\n";
}

// The spots of a scene in world units, seen by the home camera (orthographic size 5, so about 5.6 x 10
// units on a phone): a row of three under the header and two in the middle below it, clear of the home
// page's widgets (the crown challenge and the star button at the sides, the chests lower down).
constexpr std::array<std::array<double, 2>, 5> kSpots = {
    {{-1.45, 3.3}, {0.0, 3.3}, {1.45, 3.3}, {-0.3, 1.85}, {1.0, 1.85}}};

// The heroine stands between the chests, her feet on the ground line; a worn item flies to her chest.
constexpr std::array<double, 2> kHeroine = {0.0, -0.75};
constexpr std::array<double, 2> kWornAt = {0.0, 0.0};
constexpr double kHeroineScale = 0.0045;  // her skeleton is about 330 units tall: 1.5 world units

// Her mood animations by mood name, the same in every chapter.
json HeroineAnims() {
    const std::array<std::pair<const char*, const char*>, 11> moods = {{{"Sad", "sad"},
                                                                        {"Sad_Happy", "sad_happy"},
                                                                        {"Normal_Happy", "normal_happy"},
                                                                        {"Sock", "sock"},
                                                                        {"Normal", "normal"},
                                                                        {"Sad_Happy_Normal", "sad_happy"},
                                                                        {"Pose_Normal", "pose_normal"},
                                                                        {"Pose_MakeUp", "pose_makeup"},
                                                                        {"Sock_Happy", "sock_happy"},
                                                                        {"Playful", "playful"},
                                                                        {"Playful_Happy", "playful_happy"}}};
    json out = json::array();
    for (const auto& [mood, animation] : moods)
        out.push_back({{"characterState", NumberOf(kStates, mood, "mood")}, {"str_anim", animation}});
    return out;
}

// Her starting look first (it holds from the chapter's start), then one stage per worn item, named after
// it, each her whole look.
json Heroine(const json& c) {
    const json& source = c.at("heroine");
    json stages = json::array();
    stages.push_back({{"skinType", "start"}, {"levelUnlock", 0}, {"skins", source.at("start")}});
    for (const json& q : c.at("quests"))
        if (q.at("kind") == "DressItem")
            stages.push_back({{"skinType", q.at("item")},
                              {"levelUnlock", q.at("level")},
                              {"skins", source.at("dress").at(q.at("item").get<std::string>())}});
    return {{"skeleton", "Assets/ZorvResources/Skeletons/Heroine.json"},
            {"x", kHeroine[0]},
            {"y", kHeroine[1]},
            {"scale", kHeroineScale},
            {"characterSkins", stages},
            {"characterAnims", HeroineAnims()},
            {"levelPos",
             json::array({{{"level", 0}, {"x", source.at("bubble")[0]}, {"y", source.at("bubble")[1]}}})}};
}

// One background skeleton for every chapter, over the whole scene: it holds every background quest's
// animation and the door's knock.
json Background(const json& c) {
    return {{"skeleton", "Assets/ZorvResources/Skeletons/ChapterBackground.json"},
            {"x", 0.0},
            {"y", 0.0},
            {"scale", 0.01},
            {"knockTheDoor", c.value("knockTheDoor", false)}};
}

// One tool skeleton for every chapter, laid over the scene like the background: each tool quest's animation
// works on its story object's card.
json Tool() {
    return {{"skeleton", "Assets/ZorvResources/Skeletons/ChapterTool.json"},
            {"x", 0.0},
            {"y", 0.0},
            {"scale", 0.01}};
}

json StoryGenerator::Scene(int chapter) {
    const json& c = Source().at("chapters").at(static_cast<std::size_t>(chapter));
    json objects = json::array();
    std::size_t i = 0;
    for (const json& q : c.at("quests")) {
        const bool worn = q.at("kind") == "DressItem";
        const auto& spot = worn ? kWornAt : kSpots[i++ % kSpots.size()];
        objects.push_back({{"name", q.at("focusPart")},
                           {"look", q.at("look")},
                           {"objectType", worn ? 0 : 1},
                           {"picture", "Assets/ZorvResources/ObjectPrefabs/Thumb/" +
                                           q.at("item").get<std::string>() + ".png"},
                           {"x", spot[0]},
                           {"y", spot[1]},
                           {"cameraSize", 3.5}});
    }
    return {{"id", c.at("id")},   {"sky", c.at("sky")},    {"ground", c.at("ground")},
            {"objects", objects}, {"heroine", Heroine(c)}, {"background", Background(c)},
            {"tool", Tool()}};
}

std::string StoryGenerator::SceneText(int chapter) {
    return Scene(chapter).dump(2) + "\n";
}

const std::map<int, std::string>& StoryGenerator::QuestItemsByLevelIndex() {
    static const std::map<int, std::string> items = [] {
        std::map<int, std::string> m;
        for (const json& c : Source().at("chapters"))
            for (const json& q : c.at("quests"))
                m[q.at("level").get<int>() - 1] = q.at("item").get<std::string>();
        return m;
    }();
    return items;
}
