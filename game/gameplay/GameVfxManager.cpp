/*
 * Shows and sounds the break-up of a board object. PlayMergeVfx chooses the style by a config
 * flag; for broken pieces it gets the type's record from the cache or through LoadPieces, which
 * reads a JSON file and cuts sprites from its sheet. With a record the effect comes from a pool,
 * without one a plain burst is cloned, and both paths end in PlayAt. Loading and delays suspend
 * these coroutines, so they check weak references again before they go on.
 */
#include "game/gameplay/GameVfxManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/gameplay/MatchObject.h"

using namespace engine;

void GameVfxManager::Awake() {
    // The first manager to wake stays the instance; a later one leaves it alone.
    if (!instance) instance = this;
}

void GameVfxManager::OnDestroy() {
    // The piece records are ours; their sheets came by address and go back here.
    for (const auto& sheet : loadedSheets) AddressablesManager::ReleaseAsset(sheet);
    loadedSheets.clear();
    fxM3DestroyList.clear();
}

// In the classic style only pos is used: the slot's own particle system is moved there and
// restarted. In the pieces style the task completes once the effect has been started, not when it
// has ended.
Task<void> GameVfxManager::PlayMergeVfx(MatchObject& matchObject, Vector3 pos, bool isPlaySound,
                                        float scale) {
    if (!Configs::item_match_broken_2) {
        PlaneBox* slot = matchObject.planeBox.Get();
        if (!slot || !slot->vfxMerge) co_return;
        ParticleSystem& vfx = *slot->vfxMerge;
        vfx.GetTransform().SetPosition(pos);
        // Clearing first makes the burst start from its beginning, even when the slot's last one
        // is still running.
        vfx.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        vfx.Play();
        co_return;
    }
    Ref<GameVfxManager> self(this);
    Ref<MatchObject> object(matchObject);
    // Taken before the wait, because the object may be gone once its piece data has arrived. The
    // shared pointer keeps the clip alive until it is played.
    std::shared_ptr<const AudioClip> clip =
        matchObject.m3ObjectSoundFx ? matchObject.m3ObjectSoundFx->audioClip : nullptr;
    std::shared_ptr<FxM3Destroy> data = co_await GetFxM3Destroy(matchObject);
    if (!self) co_return;
    // No record means an empty type or a failed load, and then the plain burst stands in.
    if (data)
        PlayDestroyVfx(data, pos, isPlaySound, scale, clip).Forget();
    else
        PlayDefaultVfx(pos, isPlaySound, clip).Forget();
}

Task<void> GameVfxManager::PlayDestroyVfx(std::shared_ptr<FxM3Destroy> fxM3Destroy, Vector3 pos,
                                          bool isPlaySound, float scale,
                                          std::shared_ptr<const AudioClip> audioClip) {
    if (!pre_VfxDestroy || !fxM3Destroy) co_return;
    VfxMatchObject* effect = GetVfxMatchObject(*pre_VfxDestroy, *fxM3Destroy);
    if (!effect) co_return;
    if (scale != 0) effect->GetTransform().SetLocalScale(Vector3::One() * scale);
    co_await PlayAt(Ref<GameObject>(effect->GetGameObject()), pos, isPlaySound, std::move(audioClip));
}

// Clones the template on each call and does not use the pool, which is keyed by piece record. Init
// is not called, so the clone has no pieces of a type.
Task<void> GameVfxManager::PlayDefaultVfx(Vector3 pos, bool isPlaySound,
                                          std::shared_ptr<const AudioClip> audioClip) {
    if (!pre_VfxDestroy) co_return;
    GameObject& effect = Instantiate(pre_VfxDestroy->GetGameObject());
    effect.GetTransform().SetPosition(pos);
    effect.GetTransform().SetRotation(Quaternion::Identity());
    co_await PlayAt(Ref<GameObject>(effect), pos, isPlaySound, std::move(audioClip));
}

Task<void> GameVfxManager::PlayAt(Ref<GameObject> effect, Vector3 pos, bool isPlaySound,
                                  std::shared_ptr<const AudioClip> audioClip) {
    if (!effect) co_return;
    // Parented without keeping the world position and placed afterwards, so the manager's own
    // transform cannot shift the effect away from pos.
    effect->GetTransform().SetParent(&GetTransform(), false);
    effect->GetTransform().SetPosition(pos);
    // Activated before the wait, so that GetVfxMatchObject sees this instance as taken during the
    // 50 ms and does not hand it out twice.
    effect->SetActive(true);
    co_await Delay(50, GetDestroyCancellationToken());
    if (!effect) co_return;
    if (isPlaySound) {
        if (SoundController* sound = SoundController::instance.Get()) {
            // The object's own sound comes first; the common crack sound is loaded only when there
            // is none.
            if (audioClip)
                sound->PlayNormalSFX(audioClip);
            else
                sound->LoadAddressableSFX(SfxClip::sfx_explosion_crack, SoundExtension::wav).Forget();
        }
    }
    if (auto* vfx = effect->GetComponent<VfxMatchObject>())
        vfx->Play();
    else if (auto* ps = effect->GetComponent<ParticleSystem>()) {
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->Play();
    }
}

// An instance is free when it is inactive, which the template's stop action brings about once its
// particles end. Three merges of one type at the same moment thus make three clones, and later
// merges reuse them.
VfxMatchObject* GameVfxManager::GetVfxMatchObject(ParticleSystem& vfxTemplate, const FxM3Destroy& data) {
    // The key is the record's address, so a clone is reused only for the pieces it was set up
    // with. The first request for a record creates an empty list.
    auto& list = vfxPool[&data];
    for (const auto& entry : list)
        if (entry && !entry->GetGameObject().IsActiveInHierarchy()) return entry.Get();
    GameObject& clone = Instantiate(vfxTemplate.GetGameObject(), &GetTransform());
    auto* vfx = clone.GetComponent<VfxMatchObject>();
    if (!vfx) {
        Log::Write("GameVfxManager: the effect template " + vfxTemplate.GetGameObject().GetName() +
                   " has no VfxMatchObject");
        return nullptr;
    }
    // Init runs once per clone, when it is made; a reused clone already has its pieces.
    vfx->Init(data);
    list.emplace_back(vfx);
    return vfx;
}

Task<std::shared_ptr<FxM3Destroy>> GameVfxManager::GetFxM3Destroy(MatchObject& matchObject) {
    for (const auto& data : fxM3DestroyList)
        if (data && data->name == matchObject.type) co_return data;
    co_return co_await PreLoadFxM3Destroy(matchObject);
}

Task<std::shared_ptr<FxM3Destroy>> GameVfxManager::PreLoadFxM3Destroy(MatchObject& matchObject) {
    if (matchObject.type.empty()) co_return nullptr;
    // Null for a cached type tells a preloading caller there is nothing to do. GetFxM3Destroy
    // searches the same list first, so it gets the record itself.
    for (const auto& data : fxM3DestroyList)
        if (data && data->name == matchObject.type) co_return nullptr;
    Ref<GameVfxManager> self(this);
    std::shared_ptr<FxM3Destroy> data;
    try {
        data = co_await LoadPieces(matchObject.type);
    } catch (const OperationCanceledException&) {
        // Cancellation is passed on and not treated as missing data, so the callers stop too when
        // the scene closes.
        throw;
    } catch (const std::exception&) {
        // Other failures end in null. Nothing is cached for the type, so its next request tries to
        // load again.
        Log::Write("Fx null");
        co_return nullptr;
    }
    // LoadPieces returns null only when the manager has gone, so this check also keeps null
    // records out of the list.
    if (!self) co_return nullptr;
    fxM3DestroyList.push_back(data);
    co_return data;
}

// The type is taken by value, since the coroutine needs it after its waits, when the object it
// came from may no longer exist.
Task<std::shared_ptr<FxM3Destroy>> GameVfxManager::LoadPieces(std::string type) {
    Ref<GameVfxManager> self(this);
    const CancellationToken token = GetDestroyCancellationToken();
    std::shared_ptr<nlohmann::json> json =
        co_await AddressablesManager::Load<nlohmann::json>(FxAddressPrefix + type + ".asset", token);
    struct PixelRect {
        float x, y, w, h;  // from the sheet's top-left corner
    };
    std::string sheetAddress;
    PixelRect head{};
    std::vector<PixelRect> middles, smalls;
    // The sheet and the head are required and throw when absent; middles and smalls may be left
    // out and then stay empty.
    try {
        auto rect = [](const nlohmann::json& j) {
            return PixelRect{j.at("x").get<float>(), j.at("y").get<float>(), j.at("w").get<float>(),
                             j.at("h").get<float>()};
        };
        sheetAddress = json->at("sheet").get<std::string>();
        head = rect(json->at("head"));
        for (const auto& j : json->value("middles", nlohmann::json::array())) middles.push_back(rect(j));
        for (const auto& j : json->value("smalls", nlohmann::json::array())) smalls.push_back(rect(j));
    } catch (const nlohmann::json::exception& e) {
        // The JSON is released on this path as well as on the normal one. The error then reaches
        // PreLoadFxM3Destroy, which turns it into null.
        AddressablesManager::ReleaseAsset(json);
        throw std::runtime_error("piece data of " + type + ": " + e.what());
    }
    AddressablesManager::ReleaseAsset(json);

    std::shared_ptr<Texture> sheet = co_await AddressablesManager::Load<Texture>(sheetAddress, token);
    // With the manager gone there is no loadedSheets to hold the texture, so it is given back
    // here.
    if (!self) {
        AddressablesManager::ReleaseAsset(sheet);
        co_return nullptr;
    }
    // Noted before any sprite is cut, so OnDestroy returns the sheet even if the cutting fails.
    loadedSheets.push_back(sheet);
    // Needed to flip the rows: on a sheet 512 high, a piece with y 100 and h 60 starts at 512 -
    // 100 - 60 = 352 from the bottom.
    const float height = static_cast<float>(sheet->GetHeight());
    auto cut = [&](const PixelRect& r) {
        // Sprites count rows from the bottom.
        return Sprite::Create(sheet, Sprite::Rect{r.x, height - r.y - r.h, r.w, r.h}, {0.5f, 0.5f}, 100.0f,
                              type);
    };
    auto data = std::make_shared<FxM3Destroy>();
    data->name = type;
    data->head = cut(head);
    for (const auto& r : middles) data->middles.push_back(cut(r));
    for (const auto& r : smalls) data->smalls.push_back(cut(r));
    co_return data;
}

ParticleSystem& GameVfxManager::BuildTemplate(Transform& parent) {
    GameObject& root = GameObject::Create("VfxDestroy", &parent);
    auto& rootSystem = root.AddComponent<ParticleSystem>();
    rootSystem.playOnAwake = false;
    rootSystem.duration = 0.6f;
    rootSystem.startLifetime = {0.35f, 0.6f};
    rootSystem.startSpeed = {2.5f, 4.5f};
    rootSystem.startSize = {0.12f, 0.25f};
    rootSystem.startColor = Color(1.0f, 0.93f, 0.55f, 1);
    rootSystem.bursts = {{0, 18}};
    // Switching the root off at the end is what frees a pooled clone. The pieces burst at 0 and
    // live 0.55 s at most, less than the root's duration of 0.6 s, so they are not cut short.
    rootSystem.stopAction = ParticleStopAction::Disable;
    auto& vfx = root.AddComponent<VfxMatchObject>();
    vfx.m_particleSystem = rootSystem;

    auto piece = [&](const char* name, int count, ParticleRange size,
                     ParticleRange speed) -> ParticleSystem& {
        GameObject& child = GameObject::Create(name, &root.GetTransform());
        auto& ps = child.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.duration = 0.5f;
        ps.startLifetime = {0.4f, 0.55f};
        ps.startSpeed = speed;
        ps.startSize = size;
        ps.gravityModifier = 0.6f;
        ps.endColor = Color(1, 1, 1, 0);
        ps.bursts = {{0, count}};
        auto material = Material::Create(Color::White(), ShadingModel::Unlit);
        // Blending is needed for the fade to alpha 0 set above.
        material->SetBlendMode(BlendMode::AlphaBlend);
        ps.SetMaterial(material);
        return ps;
    };
    // One large slow piece, five medium ones and ten small fast ones, each group in a system of
    // its own.
    vfx.headParticleSystem = piece("Head", 1, {0.45f, 0.5f}, {0.5f, 1.0f});
    vfx.midParticleSystem = piece("Middle", 5, {0.2f, 0.3f}, {2.0f, 3.5f});
    vfx.smallParticleSystem = piece("Small", 10, {0.08f, 0.14f}, {3.0f, 5.0f});
    // Clones start inactive like the template, and PlayAt switches them on.
    root.SetActive(false);
    return rootSystem;
}
