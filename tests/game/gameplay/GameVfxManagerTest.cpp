// Merge and destroy effects: the classic slot particle, the pooled piece bursts and the default effect.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "tests/game/gameplay/MatchFixture.h"

namespace {

using namespace gameplay_test;

// Plays merge and destroy effects on a match fixture and checks which particle instance is used
// and what it is filled with. Pieces makes the data for one object type out of plain white
// sprites, so no asset has to be loaded. Bursts are pooled by the address of that data, and
// whether an instance's object is active tells the pool if it is busy. The tests cover both merge
// styles, the fallback for missing data, reuse from the pool, the sprite sheets and the scale.
std::shared_ptr<FxM3Destroy> Pieces(const std::string& type, int middles) {
    auto data = std::make_shared<FxM3Destroy>();
    data->name = type;
    data->head = Sprite::Create(Texture::White(), "head");
    for (int i = 0; i < middles; ++i) data->middles.push_back(Sprite::Create(Texture::White(), "mid"));
    data->smalls.push_back(Sprite::Create(Texture::White(), "small"));
    return data;
}

TEST(GameVfxManager, ClassicStyleReplaysTheSlotsParticleAtThePoint) {
    MatchFixture f;
    Configs::item_match_broken_2 = false;
    MatchObject& a = f.Object("apple");
    a.planeBox = f.Slot(2);
    LogCapture log;
    f.vfx->PlayMergeVfx(a, {0.5f, 0.7f, -3.2f}, true, 0).Forget();
    ParticleSystem& ps = *f.Slot(2).vfxMerge;
    EXPECT_TRUE(ps.IsPlaying());
    // The slot's own particle was moved to the point passed in, here z -3.2, instead of a new one
    // being made.
    EXPECT_NEAR(ps.GetTransform().GetPosition().z, -3.2f, 1e-4f);
    f.Step(5);
    EXPECT_TRUE(f.vfx->fxM3DestroyList.empty()) << "nothing is loaded in the classic style";
    EXPECT_FALSE(log.Contains("Fx null"));
}

TEST(GameVfxManager, MissingPieceDataLogsAndPlaysTheDefaultEffect) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    LogCapture log;
    f.vfx->PlayMergeVfx(a, {0, 1, -3}, false, 0).Forget();
    f.Step(6);
    EXPECT_TRUE(log.Contains("Fx null"));
    auto effects = f.vfx->GetGameObject().GetComponentsInChildren<VfxMatchObject>(true);
    ASSERT_EQ(effects.size(), 2u) << "the inactive template and one default instance";
    // Either of the two may come first in the list, so the active one is taken as the instance
    // that played; the template stays inactive.
    VfxMatchObject* played = effects[0]->GetGameObject().IsActiveSelf() ? effects[0] : effects[1];
    EXPECT_TRUE(played->m_particleSystem->IsPlaying());
    // The default effect plays without piece data, so it has not been through Init.
    EXPECT_FALSE(played->IsInitialized);
}

TEST(GameVfxManager, TheSecondBurstOfATypeTakesASecondPooledInstanceWhileTheFirstPlays) {
    MatchFixture f;
    auto data = Pieces("apple", 2);
    VfxMatchObject* first = f.vfx->GetVfxMatchObject(*f.vfx->pre_VfxDestroy, *data);
    ASSERT_TRUE(first);
    // Active means in use. The pool has to make a second instance for the next request, although
    // the data is the same.
    first->GetGameObject().SetActive(true);
    VfxMatchObject* second = f.vfx->GetVfxMatchObject(*f.vfx->pre_VfxDestroy, *data);
    EXPECT_NE(first, second);
    // Switching the object off frees the instance, so the third request gets it back and the pool
    // stays at two.
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(f.vfx->GetVfxMatchObject(*f.vfx->pre_VfxDestroy, *data), second) << "a free instance is reused";
    EXPECT_EQ(f.vfx->vfxPool[data.get()].size(), 2u);
}

TEST(GameVfxManager, InitLeavesExactlyTheDataPiecesInTheSheets) {
    MatchFixture f;
    VfxMatchObject& vfx = *f.vfx->pre_VfxDestroy->GetComponent<VfxMatchObject>();
    // A leftover sprite is planted in the template first. If Init just added to the sheet, the
    // count below would be more than the data's 3 pieces.
    vfx.midParticleSystem->GetTextureSheet().AddSprite(Sprite::Create(Texture::White(), "old"));
    auto data = Pieces("apple", 3);
    vfx.Init(*data);
    EXPECT_EQ(vfx.midParticleSystem->GetTextureSheet().GetSpriteCount(), 3);
    EXPECT_EQ(vfx.smallParticleSystem->GetTextureSheet().GetSpriteCount(), 1);
    EXPECT_EQ(vfx.headParticleSystem->GetTextureSheet().GetSprite(0), data->head);
    EXPECT_TRUE(vfx.IsInitialized);
}

TEST(GameVfxManager, ScaleZeroKeepsTheTemplatesScale) {
    MatchFixture f;
    auto data = Pieces("apple", 1);
    f.vfx->PlayDestroyVfx(data, {0, 1, -3}, false, 0, nullptr).Forget();
    // Both effects start before a frame has run, so the first is still in use and the second takes
    // its own place in the pool: index 0 has scale 0, which leaves the template's 1, and index 1
    // has scale 2.
    f.vfx->PlayDestroyVfx(data, {0, 1, -3}, false, 2.0f, nullptr).Forget();
    auto& pool = f.vfx->vfxPool[data.get()];
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_FLOAT_EQ(pool[0]->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pool[1]->GetTransform().GetLocalScale().y, 2.0f);
    f.Step(5);
    EXPECT_TRUE(pool[0]->m_particleSystem->IsPlaying()) << "plays 50 ms after it is placed";
}

}  // namespace
