/*
 * Loads assets by address through AddressablesManager and keeps a list of textures that Add fills
 * and destruction empties. Text loads let exceptions through, while sprite loads turn them into a
 * null result.
 */
#include "game/foundation/DynamicLoading.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/foundation/AddressablesManager.h"

engine::Task<std::string> DynamicLoading::LoadJsonAsync(std::string address) {
    std::shared_ptr<std::string> text = co_await AddressablesManager::Load<std::string>(address);
    // Copied before the release, so the returned string does not depend on the asset staying
    // loaded.
    std::string copy = *text;
    AddressablesManager::ReleaseAsset(text);
    co_return copy;
}

engine::Task<std::shared_ptr<engine::Sprite>> DynamicLoading::LoadLocalSpriteAsync(std::string address) {
    try {
        co_return co_await AddressablesManager::Load<engine::Sprite>(std::move(address));
    } catch (const std::exception& e) {
        // Already logged by the loader with its address.
        engine::Log::Write(std::string("LoadLocalSpriteAsync: ") + e.what());
    }
    co_return nullptr;
}

void DynamicLoading::Add(std::shared_ptr<engine::Texture> texture) {
    // The search compares pointers, not pictures, so two separate textures with the same content
    // are both kept.
    if (!texture || std::find(tempObjects.begin(), tempObjects.end(), texture) != tempObjects.end()) return;
    tempObjects.push_back(std::move(texture));
}

void DynamicLoading::ClearFirstTextTure() {
    if (tempObjects.size() > 1) tempObjects.erase(tempObjects.begin());
}

void DynamicLoading::ClearAllCacheTexture() {
    tempObjects.clear();
}

void DynamicLoading::OnDestroy() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    ClearAllCacheTexture();
}
