// The native plug-in's text reaches the settings popup as a text in every case: the plug-in's own, empty
// on the desktop, and empty when the call fails.
#include "game/foundation/OstrelNativeCode.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "FoundationFixture.h"
#include "ScriptedServices.h"

namespace {

// Stands in for the platform bridge. With fails set, GetUserAgent throws as a broken plug-in
// would; shown holds the loading text currently up and is empty when none is.
class ScriptedBridge final : public platform::NativeBridge {
  public:
    explicit ScriptedBridge(bool fails) : fails(fails) {}
    std::string GetUserAgent() override {
        if (fails) throw std::runtime_error("no plug-in");
        return "Agent/7";
    }
    void ShowLoading(std::string_view text) override { shown = std::string(text); }
    void HideLoading() override { shown.clear(); }
    int GetSdkLevel() const override { return 34; }
    std::string GetAppVersion() const override { return "1.2.3"; }
    std::string GetApplicationId() const override { return "test.app"; }
    std::string GetStoreHost() const override { return "store.test"; }
    bool fails;
    std::string shown;
};

class OstrelNativeCodeTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    // The instance is static, so it is reset for the next test to start with no holder.
    void TearDown() override { OstrelNativeCode::instance.Reset(); }
    OstrelNativeCode& Make(const char* name) {
        auto& code = engine::GameObject::Create(name).AddComponent<OstrelNativeCode>();
        Step();
        return code;
    }
};

TEST_F(OstrelNativeCodeTest, ThePluginsTextOrTheEmptyText) {
    OstrelNativeCode& code = Make("Native");
    // No ScriptedServices object exists yet, so the component has to cope with having no platform
    // services at all.
    EXPECT_EQ(code.getUserAgent(), "") << "no services";
    {
        // Each set of services lives only inside its block, so the next one starts after the
        // previous has gone.
        foundation_test::ScriptedServices desktop;
        EXPECT_EQ(code.GetValue(), "");
    }
    {
        auto bridge = std::make_unique<ScriptedBridge>(false);
        // Taken before the move, since ownership passes to the services; it stays valid as long as
        // phone does, to the end of this block.
        ScriptedBridge* b = bridge.get();
        foundation_test::ScriptedServices phone(std::move(bridge));
        EXPECT_EQ(code.getUserAgent(), "Agent/7");
        code.ShowLoading();
        EXPECT_EQ(b->shown, "CSKH");
        code.HideLoading();
        EXPECT_EQ(b->shown, "");
    }
    foundation_test::ScriptedServices broken(std::make_unique<ScriptedBridge>(true));
    engine::LogCapture log;
    // The bridge's exception must not reach the caller: it turns into the empty text, and its
    // message goes to the log.
    EXPECT_EQ(code.getUserAgent(), "");
    EXPECT_TRUE(log.Contains("no plug-in"));
}

TEST_F(OstrelNativeCodeTest, TheFirstComponentKeepsTheInstance) {
    OstrelNativeCode& first = Make("First");
    Make("Second");
    // Making the second component neither replaces the instance nor clears it.
    EXPECT_EQ(OstrelNativeCode::instance.Get(), &first);
}

}  // namespace
