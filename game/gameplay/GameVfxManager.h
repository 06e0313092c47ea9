#pragma once
// The merge and destroy effects of a level: the slot's own particle in the classic style, or a burst of the
// object's own pieces (pooled per piece set) in the broken-pieces style, with the object's sound. Keeps the
// piece data it loaded and releases it when the level scene closes. A component of the level scene; the first
// one is the instance.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/gameplay/FxM3Destroy.h"
#include "game/gameplay/VfxMatchObject.h"

class MatchObject;

class GameVfxManager : public engine::Component {
  public:
    static inline engine::Ref<GameVfxManager> instance;
    static constexpr const char* FxAddressPrefix = "Assets/ZorvResources/Fx_Destroy/Data/done/";

    engine::Ref<engine::ParticleSystem> pre_VfxDestroy;  // the effect template; carries a VfxMatchObject
    std::vector<std::shared_ptr<FxM3Destroy>> fxM3DestroyList;  // loaded so far, in load order
    std::map<const FxM3Destroy*, std::vector<engine::Ref<VfxMatchObject>>> vfxPool;

    // The effect of one object at a world point; scale 0 keeps the template's scale.
    engine::Task<void> PlayMergeVfx(MatchObject& matchObject, engine::Vector3 pos, bool isPlaySound,
                                    float scale);
    engine::Task<void> PlayDestroyVfx(std::shared_ptr<FxM3Destroy> fxM3Destroy, engine::Vector3 pos,
                                      bool isPlaySound, float scale,
                                      std::shared_ptr<const engine::AudioClip> audioClip);
    engine::Task<void> PlayDefaultVfx(engine::Vector3 pos, bool isPlaySound,
                                      std::shared_ptr<const engine::AudioClip> audioClip);
    // Cached piece data of the object's type, else loaded; null when there is none.
    engine::Task<std::shared_ptr<FxM3Destroy>> GetFxM3Destroy(MatchObject& matchObject);
    // Loads the type's piece data into the cache; null when it is cached already or cannot be loaded.
    engine::Task<std::shared_ptr<FxM3Destroy>> PreLoadFxM3Destroy(MatchObject& matchObject);
    // A free pooled instance of the template for that piece set, or a new one.
    VfxMatchObject* GetVfxMatchObject(engine::ParticleSystem& vfxTemplate, const FxM3Destroy& data);

    // An inactive effect template under parent: a short bright burst with three piece systems in
    // sprite-sheet mode, deactivating itself when its particles end.
    static engine::ParticleSystem& BuildTemplate(engine::Transform& parent);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Loads one piece file and the sheet its pieces are cut from; throws when either fails.
    engine::Task<std::shared_ptr<FxM3Destroy>> LoadPieces(std::string type);
    engine::Task<void> PlayAt(engine::Ref<engine::GameObject> effect, engine::Vector3 pos, bool isPlaySound,
                              std::shared_ptr<const engine::AudioClip> audioClip);
    // Piece sheets loaded by address, given back when the scene closes.
    std::vector<std::shared_ptr<engine::Texture>> loadedSheets;
};
