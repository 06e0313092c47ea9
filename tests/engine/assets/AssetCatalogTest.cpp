/*
 * Checks how a scan of a folder becomes two separate lookups: full "Assets/..." addresses for
 * files outside Resources, and paths without extension for files inside it. Each test gets its own
 * temporary root, filled by SetUp, and calls Scan itself, so files a test adds must be written
 * before that call. Find answers a bad or unknown address with null, while Resolve throws an
 * AssetException that gives the reason. Prefab builders share the address space with the files,
 * but come from registration and not from the folder.
 */
#include "engine/assets/AssetCatalog.h"

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/assets/AssetException.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

class AssetCatalogTest : public ::testing::Test {
  protected:
    // Two files lie outside Resources and five inside, which is where the scan counts of 2 below
    // come from. CrownsExtra is there to catch a folder lookup that compares bare name prefixes.
    void SetUp() override {
        Log::SetQuiet(true);
        level = files.Write("ZorvResources/Levels/Normal/Level 1.asset", "{}");
        files.Write("cms/avatar.png", "png");
        font = files.Write("Resources/Fonts/NotoSansSC-Bold SDF.font", "font");
        files.Write("Resources/JsonData/languages.json", "[]");
        files.Write("Resources/Crowns/crown_blue.png", "b");
        files.Write("Resources/Crowns/Old/crown_red.png", "r");
        files.Write("Resources/CrownsExtra/crown_green.png", "g");
    }
    // The quiet flag is static and outlives the test, so it has to be put back for whatever runs
    // next.
    void TearDown() override { Log::SetQuiet(false); }

    test::TempAssetRoot files;
    std::filesystem::path level;
    std::filesystem::path font;
    AssetCatalog catalog;
};

TEST_F(AssetCatalogTest, ScanGivesEveryFileOutsideResourcesAnAssetsAddress) {
    // The count covers addresses only: the five files under Resources are scanned too but add
    // nothing to it.
    EXPECT_EQ(catalog.Scan(files.root), 2u);
    const AssetCatalog::Entry* entry = catalog.Find("Assets/ZorvResources/Levels/Normal/Level 1.asset");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->file, level);
    EXPECT_FALSE(entry->IsBuilder());
    EXPECT_NE(catalog.Find("Assets/cms/avatar.png"), nullptr);
    // Exact match only: case, extension and the prefix all count; resources have no address.
    EXPECT_EQ(catalog.Find("Assets/ZorvResources/Levels/Normal/level 1.asset"), nullptr);
    EXPECT_EQ(catalog.Find("Assets/ZorvResources/Levels/Normal/Level 1"), nullptr);
    EXPECT_EQ(catalog.Find("ZorvResources/Levels/Normal/Level 1.asset"), nullptr);
    EXPECT_EQ(catalog.Find("Assets/Resources/JsonData/languages.json"), nullptr);
}

TEST_F(AssetCatalogTest, ResourcesAreFoundByPathWithoutExtension) {
    catalog.Scan(files.root);
    const AssetCatalog::Resource* res = catalog.FindResource("Fonts/NotoSansSC-Bold SDF");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->file, font);
    // Neither the extension nor the leading "Resources/" belongs to the key.
    EXPECT_EQ(catalog.FindResource("Fonts/NotoSansSC-Bold SDF.font"), nullptr);
    EXPECT_EQ(catalog.FindResource("Resources/Fonts/NotoSansSC-Bold SDF"), nullptr);

    // A folder holds its subfolders, but not a sibling whose name merely starts the same way.
    std::vector<std::string> crowns;
    for (const auto* r : catalog.ResourcesIn("Crowns")) crowns.push_back(r->path);
    // The order is by path, byte by byte: "O" sorts before "c", so Old/crown_red comes ahead of
    // crown_blue.
    EXPECT_EQ(crowns, (std::vector<std::string>{"Crowns/Old/crown_red", "Crowns/crown_blue"}));
    EXPECT_EQ(catalog.ResourcesIn("Crowns/").size(), 2u);
    EXPECT_TRUE(catalog.ResourcesIn("Missing").empty());
}

TEST_F(AssetCatalogTest, ResourcePathNamingTwoFilesFindsNeither) {
    // Without their extensions this file and crown_blue.png share one key. The catalogue picks
    // neither, logs the clash and leaves other paths usable.
    files.Write("Resources/Crowns/crown_blue.json", "{}");
    LogCapture log;
    catalog.Scan(files.root);
    EXPECT_EQ(catalog.FindResource("Crowns/crown_blue"), nullptr);
    EXPECT_TRUE(log.Contains("'Crowns/crown_blue' names 2 files"));
    EXPECT_NE(catalog.FindResource("Crowns/Old/crown_red"), nullptr);
}

// The reason is only a fragment, looked for anywhere in the exception's message.
struct RefusedCase {
    const char* label;
    std::string address;
    const char* reason;
};

TEST_F(AssetCatalogTest, RefusedAddressesNeverResolve) {
    catalog.Scan(files.root);
    const std::string real = "Assets/ZorvResources/Levels/Normal/Level 1.asset";
    // Several cases point at a file that exists, even one in the catalogue, so they are refused
    // for how the address is written and not for want of a file.
    const RefusedCase cases[] = {
        {"parent step", "Assets/ZorvResources/Levels/../Levels/Normal/Level 1.asset", "holds \"..\""},
        {"parent step out of the root", "Assets/../../etc/passwd", "holds \"..\""},
        {"backslash", "Assets\\ZorvResources\\Levels\\Normal\\Level 1.asset", "holds a backslash"},
        {"leading slash", "/" + real, "starts with \"/\""},
        {"absolute path of a catalogued file", level.string(), "starts with \"/\""},
        {"unknown", "Assets/ZorvResources/Levels/Normal/Level 999.asset", "is not in the asset catalogue"},
        {"empty", "", "is empty"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(catalog.Find(c.address), nullptr);
        try {
            catalog.Resolve(c.address);
            // Reached only when Resolve returns; an exception of another type is not caught here
            // and fails the whole test.
            ADD_FAILURE() << "resolved";
        } catch (const AssetException& e) {
            // The message must quote the address exactly as it was passed; for the empty one that
            // is a bare pair of quotes.
            EXPECT_NE(std::string(e.what()).find("'" + c.address + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // The control: the address the cases were bent from does resolve, so their refusals come from
    // the changes.
    EXPECT_EQ(catalog.Resolve(real).file, level);
}

TEST_F(AssetCatalogTest, FilesWhoseNamesCannotBeAddressesAreSkipped) {
    // On Linux a backslash is an ordinary character in a file name. The second name has ".."
    // inside it, which is no parent step but is skipped all the same.
    files.Write("ZorvResources/odd\\name.txt", "x");
    files.Write("ZorvResources/two..dots.txt", "x");
    LogCapture log;
    EXPECT_EQ(catalog.Scan(files.root), 2u);
    EXPECT_EQ(log.Count("Asset catalogue: skipped"), 2u);
}

TEST_F(AssetCatalogTest, MissingRootLogsAndLeavesNoFiles) {
    LogCapture log;
    EXPECT_EQ(catalog.Scan(files.root / "nowhere"), 0u);
    EXPECT_TRUE(log.Contains("is not a folder"));
    EXPECT_EQ(catalog.FindResource("Fonts/NotoSansSC-Bold SDF"), nullptr);
}

TEST_F(AssetCatalogTest, BuilderRegistersUnderItsAddressShadowsAFileAndSurvivesRescan) {
    catalog.Scan(files.root);
    auto builder = [] { return GameObject::NewDetached("Popup"); };
    EXPECT_TRUE(catalog.RegisterPrefab("Assets/ZorvResources/UI/Popup.prefab", builder));
    // This address already belongs to a scanned file; the registration succeeds and the builder
    // hides the file.
    EXPECT_TRUE(catalog.RegisterPrefab("Assets/cms/avatar.png", builder));
    EXPECT_TRUE(catalog.Resolve("Assets/cms/avatar.png").IsBuilder());

    LogCapture log;
    EXPECT_FALSE(catalog.RegisterPrefab("Assets/../Popup.prefab", builder));
    EXPECT_FALSE(catalog.RegisterPrefab("/Assets/Popup.prefab", builder));
    EXPECT_FALSE(catalog.RegisterPrefab("Assets/Empty.prefab", nullptr));
    // One line for each of the three refusals: a parent step, a leading slash and a null builder.
    EXPECT_EQ(log.Count("Asset catalogue: prefab"), 3u);
    EXPECT_EQ(catalog.Find("/Assets/Popup.prefab"), nullptr);

    // A second scan renews the files but must keep the builders, as no file could bring them back.
    catalog.Scan(files.root);
    const AssetCatalog::Entry* entry = catalog.Find("Assets/ZorvResources/UI/Popup.prefab");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsBuilder());
    EXPECT_EQ(entry->builder()->GetName(), "Popup");
}

}  // namespace
}  // namespace engine
