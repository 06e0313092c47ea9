/*
 * Assembles the debug overlay in code: the root with its canvas and DebugTool, the floating button
 * and frame-rate text, then the dimmed panel with its sheet of buttons and fields. Build hands the
 * tool references to the parts it must read or change later, and Bind connects the buttons on the
 * sheet to the tool's methods. The panel is a sibling of the floating button, so hiding it leaves
 * that button on screen to open it again.
 */
#include "game/debug/DebugPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/debug/DebugTool.h"
#include "game/debug/DraggableButton.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiSprites.h"

using engine::Vector2;

namespace {

constexpr Vector2 kPanelSize{940, 1380};
constexpr Vector2 kButton{400, 110};
const engine::Color kInk{0.35f, 0.19f, 0.09f};

// Puts two labels on the same spot of one box: the typed text, and the hint in the same ink at 45
// % opacity. The InputField sits on the box's own object and is given both, the typed one as its
// text component.
engine::InputField& Field(const std::string& name, engine::Transform& parent, const std::string& hint,
                          Vector2 position) {
    engine::UiImage& box = PopUpShell::Image(name, parent, UiSprites::PanelInner, position, {400, 100});
    auto& field = box.GetGameObject().AddComponent<engine::InputField>();
    engine::Text& text = PopUpShell::Label("Text", box.GetTransform(), "", {0, 0}, {360, 80}, 48, kInk);
    text.SetOutlineWidth(0);
    engine::Text& placeholder = PopUpShell::Label("Placeholder", box.GetTransform(), hint, {0, 0}, {360, 80},
                                                  40, kInk.WithAlpha(0.45f));
    placeholder.SetOutlineWidth(0);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    return field;
}

// Command is a template parameter, so each lambda is captured as its own type. It must be callable
// with a DebugTool&.
template <typename Command>
void Bind(engine::Button& button, DebugTool& tool, Command command) {
    // The handle that Add returns is dropped, so the handler is not taken off again; the Ref test
    // keeps a tap from reaching a tool that no longer exists.
    engine::Ref<DebugTool> ref(tool);
    (void)button.OnClick().Add([ref, command] {
        if (ref) command(*ref);
    });
}

}  // namespace

DebugTool& DebugPanel::Build() {
    engine::GameObject& root = engine::GameObject::Create("DebugTool");
    screen_canvas::Make(root, "Vfx", 900);
    // DebugTool's Awake marks this root to survive scene loads, and everything parented below it
    // goes along.
    DebugTool& tool = root.AddComponent<DebugTool>();

    // The floating button, top left clear of the header.
    engine::UiImage& floating =
        PopUpShell::Image("BtnDebug", root.GetTransform(), UiSprites::ButtonOrange, {-400, 620}, {200, 120});
    PopUpShell::Label("Text", floating.GetTransform(), "DEBUG", {0, 4}, {170, 80}, 40);
    // A DraggableButton rather than an engine::Button with Bind, because a tap must be told apart
    // from the end of a drag.
    floating.GetGameObject().AddComponent<DraggableButton>();
    engine::Text& fps =
        PopUpShell::Label("TxtFps", root.GetTransform(), "FPS: 0", {-400, 530}, {240, 60}, 36);
    tool.fpsText = fps;

    // The panel: a dimmed screen and a cream sheet of commands.
    engine::RectTransform& panel = PopUpShell::Rect("DebugPanel", root.GetTransform(), {0, 0}, {0, 0});
    // Anchored to opposite corners, the dimming follows the size of the canvas instead of having
    // one of its own.
    panel.SetAnchors({0, 0}, {1, 1});
    panel.GetGameObject().AddComponent<engine::UiImage>().SetColor(engine::Color(0, 0, 0, 0.6f));
    tool.debugPanel = panel.GetGameObject();
    engine::UiImage& sheet =
        PopUpShell::Image("Sheet", panel.GetTransform(), UiSprites::Panel, {0, 0}, kPanelSize);
    engine::Transform& s = sheet.GetTransform();
    engine::UiImage& ribbon = PopUpShell::Image("Title", s, UiSprites::Ribbon, {0, 660}, {800, 150});
    PopUpShell::Label("TxtTitle", ribbon.GetTransform(), "Debug", {0, 12}, {500, 90}, 64);

    auto pill = [&](const char* name, const UiSprite& look, const char* text, Vector2 at) -> engine::Button& {
        return PopUpShell::PillButton(name, s, look, text, at, kButton);
    };
    // Columns 430 apart with buttons 400 wide leave a gap of 30; rows 130 apart with buttons 110
    // high leave 20.
    const float left = -215, right = 215;
    Bind(pill("BtnAdd1Live", UiSprites::ButtonGreen, "+1 Life", {left, 470}), tool,
         [](DebugTool& t) { t.Add1Live(); });
    Bind(pill("BtnMinus1Live", UiSprites::ButtonOrange, "-1 Life", {right, 470}), tool,
         [](DebugTool& t) { t.Minus1Live(); });
    Bind(pill("BtnAdd100KCoin", UiSprites::ButtonGreen, "+100K Coins", {left, 340}), tool,
         [](DebugTool& t) { t.Add100KCoin(); });
    // Add100Bost casts its number to BoostType, so 0, 1 and 3 here must keep matching Magnet, Undo
    // and Fan in that enum.
    Bind(pill("BtnMagnet", UiSprites::ButtonBlue, "+100 Magnet", {right, 340}), tool,
         [](DebugTool& t) { t.Add100Bost(0); });
    Bind(pill("BtnUndo", UiSprites::ButtonBlue, "+100 Undo", {left, 210}), tool,
         [](DebugTool& t) { t.Add100Bost(1); });
    Bind(pill("BtnFan", UiSprites::ButtonBlue, "+100 Fan", {right, 210}), tool,
         [](DebugTool& t) { t.Add100Bost(3); });

    // The range in the hint is fixed text, while SetLevel tests against Configs::TotalLevel; a
    // change to the level count has to be made here as well.
    tool.inputFieldLevel = Field("InputLevel", s, "Level 1-202", {left, 60});
    // SetLevel is a coroutine and a click handler cannot await it, so Forget lets it run on by
    // itself. The other scene-changing commands do the same.
    Bind(pill("BtnSetLevel", UiSprites::ButtonGreen, "Set Level", {right, 60}), tool,
         [](DebugTool& t) { t.SetLevel().Forget(); });
    tool.inputFieldCrown = Field("InputCrown", s, "Crowns", {left, -80});
    tool.inputFieldStars = Field("InputStars", s, "Star chest", {right, -80});
    Bind(pill("BtnNextAndCrowns", UiSprites::ButtonGreen, "Win + Crowns", {left, -210}), tool,
         [](DebugTool& t) { t.NextLevelAndAdd3Crowns().Forget(); });
    Bind(pill("BtnNextLevel", UiSprites::ButtonGreen, "Next Level", {right, -210}), tool,
         [](DebugTool& t) { t.NextLevel().Forget(); });
    Bind(pill("BtnReload", UiSprites::ButtonBlue, "Reload Scene", {left, -340}), tool,
         [](DebugTool& t) { t.ReloadScene().Forget(); });
    Bind(pill("BtnReset", UiSprites::ButtonOrange, "Reset & Quit", {right, -340}), tool,
         [](DebugTool& t) { t.ResetDataAndQuit(); });

    engine::Text& log = PopUpShell::Label("TxtLog", s, "", {0, -480}, {820, 80}, 44, kInk);
    log.SetOutlineWidth(0);
    tool.txtLog = log;

    engine::UiImage& close = PopUpShell::Image("BtnClose", s, UiSprites::Close, {430, 640}, {124, 124});
    Bind(close.GetGameObject().AddComponent<engine::Button>(), tool, [](DebugTool& t) { t.HidePanel(); });
    // Hidden last, once its contents are built and wired; DraggableButton activates it again.
    panel.GetGameObject().SetActive(false);
    return tool;
}
