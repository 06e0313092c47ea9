#include "game/economy/IAPController.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/FirebaseController.h"
#include "platform/services/Services.h"

void IAPController::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void IAPController::LoadShopData() {
    std::string text;
    const FirebaseController* remote = FirebaseController::instance.Get();
    if (remote && !remote->shopData.empty()) {
        text = remote->shopData;
    } else if (engine::AssetSystem* assets = engine::AssetSystem::Current()) {
        if (auto resource = assets->LoadResource<std::string>(ShopResource)) text = *resource;
    }
    productDatas.clear();
    if (text.empty()) return;
    const nlohmann::json shop = nlohmann::json::parse(text, nullptr, false);
    if (shop.is_discarded() || !shop.contains("coin_pack") || !shop["coin_pack"].is_array()) {
        engine::Log::Write("IAPController: the coin-pack table does not read; no coin packs this run");
        return;
    }
    for (const nlohmann::json& pack : shop["coin_pack"])
        if (pack.is_object() && pack.value("product_id", nlohmann::json()).is_string())
            productDatas.push_back(pack["product_id"].get<std::string>());
}

engine::Task<void> IAPController::InitIap() {
    LoadShopData();
    std::vector<platform::ProductDefinition> catalogue;
    for (const std::string& id : productDatas)
        catalogue.push_back({id, platform::ProductType::Consumable, 0.0});
    if (platform::Services* services = platform::Services::Current())
        services->GetStore().Initialize(catalogue);
    co_return;
}
