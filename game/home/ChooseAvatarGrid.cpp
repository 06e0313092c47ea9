/*
 * Runs the panel where the player edits the name and picks an avatar. Start fills the name box
 * from UserInfo and hands the recycling list two callbacks, one that builds a cell and one that
 * binds a cell to an index. While the name is being edited, CheckTextInfputing only recolours and
 * warns; CheckNameInputFinish is the step that writes to UserInfo, then refreshes the box and the
 * profile. Both measure the cleaned name, so the warning and the decision to store follow the same
 * rule.
 */
#include "game/home/ChooseAvatarGrid.h"

#include "engine/scene/Transform.h"
#include "engine/text/Utf8.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/UserInfo.h"
#include "game/home/AvatarLabelItem.h"
#include "game/home/UserProfileAssistant.h"

namespace {

const engine::Color kNameInk{0x56 / 255.f, 0x0e / 255.f, 0x80 / 255.f};
const engine::Color kTooShort{0.9f, 0.1f, 0.1f};

bool IsControl(char32_t c) {
    // A tab (0x09) and DEL (0x7f) are dropped, while a space (0x20) and a no-break space (0xa0)
    // stay. U+2028 and U+2029, the line and paragraph separators, lie outside both ranges and need
    // their own tests.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string ChooseAvatarGrid::CleanName(const std::string& text) {
    std::u32string kept;
    for (char32_t c : engine::Utf8::Decode(text))
        if (!IsControl(c)) kept.push_back(c);
    return engine::Utf8::Encode(kept);
}

int ChooseAvatarGrid::Length(const std::string& text) {
    // Counts decoded code points, not bytes: "Zoé" is 3, though it takes four bytes in UTF-8.
    return static_cast<int>(engine::Utf8::Decode(text).size());
}

void ChooseAvatarGrid::Start() {
    UpdateAvatar();
    if (engine::InputField* input = ipfUserName.Get()) {
        input->SetCharacterLimit(kMaxNameLength);
        input->SetTextWithoutNotify(UserInfo::UserName());
    }
    // The text was put in without notifying, so the colour and the warning are brought in line by
    // hand.
    CheckTextInfputing();
    if (engine::RecyclingListView* cells = grid.Get()) {
        cells->SetCallbacks(
            [](engine::RectTransform& content) -> engine::GameObject& {
                return AvatarLabelItem::Build(content);
            },
            [](engine::GameObject& view, int index) {
                if (auto* cell = view.GetComponent<AvatarLabelItem>()) cell->InitData(index);
            });
        cells->SetItemCount(static_cast<int>(Configs::LevelsUnlockAvatars.size()));
    }
}

void ChooseAvatarGrid::ShowPopup() {
    GetGameObject().SetActive(true);
    if (engine::RecyclingListView* cells = grid.Get()) cells->Refresh();
    if (btnSave) btnSave->SetActive(false);
    if (engine::UiImage* dim = bg.Get()) {
        dim->GetGameObject().SetActive(true);
        // A fade left running by Hide has to go first: its completion would switch the dimming and
        // the whole panel off again after they were shown.
        engine::Tweens::Kill(*dim);
        engine::Ref<ChooseAvatarGrid> self(this);
        engine::UiTweens::Fade(*dim, 0.75f, 0.35f).OnComplete([self] {
            if (self && self->btnSave) self->btnSave->SetActive(true);
        });
    }
    if (engine::RectTransform* panel = mainPopup.Get()) {
        engine::Tweens::Kill(*panel);
        engine::UiTweens::AnchorPosY(*panel, 0, 0.35f).SetEase(engine::Ease::OutBack);
    }
}

void ChooseAvatarGrid::Hide() {
    if (btnSave) btnSave->SetActive(false);
    if (engine::RectTransform* panel = mainPopup.Get()) {
        engine::Tweens::Kill(*panel);
        engine::UiTweens::AnchorPosY(*panel, 1300, 0.25f).SetEase(engine::Ease::OutBack);
    }
    if (engine::UiImage* dim = bg.Get()) {
        engine::Tweens::Kill(*dim);
        engine::Ref<engine::UiImage> image(*dim);
        engine::Ref<ChooseAvatarGrid> self(this);
        engine::UiTweens::Fade(*dim, 0, 0.35f).OnComplete([image, self] {
            if (image) image->GetGameObject().SetActive(false);
            // Parked at y 1300 the panel still shows on a tall screen: the editor goes once it is out.
            if (self) self->GetGameObject().SetActive(false);
        });
    }
}

void ChooseAvatarGrid::CheckTextInfputing() {
    engine::InputField* input = ipfUserName.Get();
    if (!input) return;
    // At least three code points must remain after cleaning: "a", tab, "b" cleans to two and is
    // warned about.
    const bool enough = Length(CleanName(input->GetText())) > 2;
    if (engine::Text* text = input->GetTextComponent()) text->SetColor(enough ? kNameInk : kTooShort);
    if (txtTextUnAvalible) txtTextUnAvalible->SetActive(!enough);
}

void ChooseAvatarGrid::CheckNameInputFinish(const std::string& text) {
    // Cleaning comes before the cut, so control characters use up none of the 20 places.
    std::u32string kept = engine::Utf8::Decode(CleanName(text));
    // The box stops typing at the limit; a longer text from elsewhere keeps as much as the box would.
    if (kept.size() > kMaxNameLength) kept.resize(kMaxNameLength);
    const std::string name = engine::Utf8::Encode(kept);
    if (kept.size() > 2) UserInfo::SetUserName(name);
    // Reading the name back from UserInfo serves both outcomes: a stored name appears in its
    // cleaned form, a refused one gives way to the previous name.
    if (engine::InputField* input = ipfUserName.Get()) input->SetTextWithoutNotify(UserInfo::UserName());
    CheckTextInfputing();
    if (UserProfileAssistant* profile = UserProfileAssistant::Instance()) profile->UpdateName();
}

void ChooseAvatarGrid::UpdateAvatar() {
    if (engine::UiImage* preview = avatar.Get())
        if (auto sprite = ResourceSpite::Avatar(UserInfo::avatar)) preview->SetSprite(std::move(sprite));
}
