#pragma once
// The rate-us popup, shown once in a player's life by the home flow: five stars, and a rate button that
// only five stars enable, which opens the game's page in the app store. A component on the popup's root,
// beside its PopUpAnimation; the first to wake is the instance.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
class UiImage;
}  // namespace engine
class PopUpAnimation;
class RateUsStarSelect;

class RateUsController final : public engine::Component {
  public:
    static inline engine::Ref<RateUsController> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/RateUs/prefabs/RateUsCanvas.prefab";

    std::array<engine::Ref<RateUsStarSelect>, 5> stars;
    engine::Ref<engine::UiImage> btn_RateUs;
    engine::Ref<engine::GameObject> txtOkActive;
    engine::Ref<engine::GameObject> txtOkInActive;
    int rateStar = -1;
    engine::Ref<engine::Transform> handTF;
    engine::Ref<PopUpAnimation> popUp;

    void SetStarClick(int index);
    void SetActiveRateUs();
    void SetInActiveRateUs();
    // Only with five stars: the store page, then the popup closes.
    void RateUs();

    // "https://" + store host + "/store/apps/details?id=" + the application id.
    static std::string StorePageUrl();
    static void RegisterPrefab();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void PointHand(engine::Transform& at, float dx, float dy);
};
