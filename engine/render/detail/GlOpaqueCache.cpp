/*
 * Saves the opaque part of a camera's frame as colour and depth textures and puts it back instead
 * of drawing the same batches again. TryReuse turns what the pass reads into a word list and
 * compares it with the last one; on a match with a captured picture Restore suffices, otherwise
 * the batches are drawn and AfterDraw stores the key or the picture. DrawOverSleepers works per
 * renderer between those two calls: Track counts unchanged frames, and a second picture holds the
 * long-unchanged renderers while DrawRuns draws the rest. Both paths rely on the key from
 * TryReuse, so DrawOverSleepers must run before AfterDraw, which may swap that key away.
 */
#include "engine/render/detail/GlOpaqueCache.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

void PushKey(std::vector<std::uint32_t>& k, float v) {
    k.push_back(std::bit_cast<std::uint32_t>(v));
}
// The low word goes first: 0x100000002 is pushed as 2, then 1. Both halves are kept, so ids or
// versions that differ only above 32 bits still give different keys.
void PushKey(std::vector<std::uint32_t>& k, std::uint64_t v) {
    k.push_back(static_cast<std::uint32_t>(v));
    k.push_back(static_cast<std::uint32_t>(v >> 32));
}

}  // namespace

// On a link failure this returns before any other object is created, with the reason in error. The
// textures made here have no storage until Resize gives them some.
bool GlOpaqueCache::Init(std::string& error) {
    restore.id = LinkProgram({GlslHeader, "", RestoreVertex}, {GlslHeader, "", RestoreFragment}, error);
    if (!restore.id) return false;
    restore.Locate();
    // glUniform1i writes to the program in use, so it is bound just for setting the samplers. The
    // units must match those RestorePicture binds, GL_TEXTURE2 and GL_TEXTURE3.
    glUseProgram(restore.id.Get());
    glUniform1i(glGetUniformLocation(restore.id.Get(), "uColor"), 2);
    glUniform1i(glGetUniformLocation(restore.id.Get(), "uDepth"), 3);
    glUseProgram(0);
    restoreVao = GlVertexArray::Create();
    fbo = GlFramebuffer::Create();
    color = GlTexture::Create();
    depth = GlTexture::Create();
    sleeperFbo = GlFramebuffer::Create();
    sleeperColor = GlTexture::Create();
    sleeperDepth = GlTexture::Create();
    return true;
}

namespace {

void SizePicture(const GlFramebuffer& fbo, const GlTexture& color, const GlTexture& depth, int w, int h) {
    // The depth copy has the scene target's format: a resolving blit needs them equal.
    glBindTexture(GL_TEXTURE_2D, color.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, depth.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    for (GLuint t : {color.Get(), depth.Get()}) {
        glBindTexture(GL_TEXTURE_2D, t);
        // Each texture has a single level, and GL's default minifying filter expects mipmaps,
        // which would leave it incomplete for sampling. Nearest also hands texels back unblended.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Get(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth.Get(), 0);
    // An incomplete framebuffer is only logged; the cache carries on as if it were usable.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Format("GlRenderer: the {}x{} opaque picture cache is incomplete", w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the scene target bound.
void CopyPicture(GLuint from, GLuint to, const ScreenRect& r, GLuint sceneFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Source and destination rectangles are identical because a multisampled source cannot be
    // scaled while it is resolved. GL_NEAREST is required as soon as depth is part of the blit.
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
}

}  // namespace

void GlOpaqueCache::Resize(int w, int h, GLuint scene, bool singleSampled) {
    width = w;
    height = h;
    sceneFbo = scene;
    sceneSingleSampled = singleSampled;
    SizePicture(fbo, color, depth, w, h);
    SizePicture(sleeperFbo, sleeperColor, sleeperDepth, w, h);
    // The scene framebuffer's name is not in the key, so a matching key alone could not tell that
    // the target was replaced. Clearing the flags makes both pictures be captured anew; cachedKey
    // may stay, since it counts for nothing until captured is set again.
    captured = false;
    sleepersCaptured = false;
    // A new target starts without sleepers: its first frames are drawn whole.
    tracked.clear();
    previous.clear();
}

bool GlOpaqueCache::TryReuse(const Camera& cam, const Matrix4x4& camViewProj, const FrameBatches& frame,
                             int shadowDraws, const LitLighting& lighting) {
    // BuildKey comes last because it overwrites key: a second camera in the same frame stops at
    // taken and leaves the first one's key intact.
    cacheable = !cam.GetTargetTexture() && cam.GetClearFlags() == CameraClearFlags::SolidColor && !taken &&
                BuildKey(cam, camViewProj, frame, shadowDraws, lighting);
    cameraViewProj = camViewProj;
    clearColor = cam.GetBackgroundColor();
    // Only a cacheable camera claims the frame, so one that was turned down leaves the cache open
    // to a later camera.
    taken = taken || cacheable;
    same = cacheable && key == cachedKey;
    return same && captured;
}

// Takes a key through three frames: the first with key K stores K, the second finds it equal, is
// drawn once more and copied here, and from the third on TryReuse returns true. The copy takes
// whatever the scene target holds, so call this before later passes draw into it. An uncacheable
// camera changes nothing, and an earlier picture stays valid for its key.
void GlOpaqueCache::AfterDraw() {
    if (same) {
        // Colour resolved, depth of one sample.
        CopyPicture(sceneFbo, fbo.Get(), {0, 0, width, height}, sceneFbo);
        captured = true;
    } else if (cacheable) {
        // Swapping instead of copying keeps both vectors' memory for the next BuildKey.
        std::swap(key, cachedKey);
        captured = false;
    }
}

void GlOpaqueCache::Restore(RenderStats& stats) {
    RestorePicture(fbo.Get(), color.Get(), depth.Get(), stats);
}

void GlOpaqueCache::WarmUp(GLuint target, int size) {
    RenderStats ignored;
    // The target shares the scene's sampling, so the same flag picks the path. The blit is done
    // here because RestorePicture would copy into the scene target instead.
    if (sceneSingleSampled) {
        CopyPicture(fbo.Get(), target, {0, 0, size, size}, target);
        return;
    }
    // RestorePicture sets neither the depth test nor the depth mask, and without both its depth
    // output would be dropped.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    RestorePicture(fbo.Get(), color.Get(), depth.Get(), ignored);
}

void GlOpaqueCache::RestorePicture(GLuint pictureFbo, GLuint colorTexture, GLuint depthTexture,
                                   RenderStats& stats) {
    // The blit path returns without counting a draw call and leaves program and texture bindings
    // alone; the path below changes them.
    if (sceneSingleSampled) {
        CopyPicture(pictureFbo, sceneFbo, {0, 0, width, height}, sceneFbo);
        return;
    }
    glUseProgram(restore.id.Get());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    // Makes unit 0 active again so that later texture binds do not replace the pictures on units 2
    // and 3.
    glActiveTexture(GL_TEXTURE0);
    // With culling off the triangle's winding does not matter. Culling stays off on return,
    // whereas the depth function is set back to GL_LEQUAL below.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_ALWAYS);  // depth writes need the test on
    glBindVertexArray(restoreVao.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    ++stats.drawCalls;
}

// Everything the camera's opaque pass reads, in drawing order: same key, same picture. False when the
// picture cannot be cached: an opaque material shows a render texture, which any camera may redraw without a
// version change.
bool GlOpaqueCache::BuildKey(const Camera& cam, const Matrix4x4& viewProj, const FrameBatches& frame,
                             int shadowDraws, const LitLighting& lighting) {
    // Works straight on the member, so a false return leaves a partial key behind; TryReuse then
    // clears cacheable, which keeps the other methods from using it.
    std::vector<std::uint32_t>& k = key;
    k.clear();
    k.push_back(static_cast<std::uint32_t>(width));
    k.push_back(static_cast<std::uint32_t>(height));
    const Color bg = cam.GetBackgroundColor();
    for (float v : {bg.r, bg.g, bg.b, bg.a}) PushKey(k, v);
    for (float v : viewProj.m) PushKey(k, v);
    const Vector3 eye = cam.GetTransform().GetPosition();
    for (float v : {eye.x, eye.y, eye.z}) PushKey(k, v);

    k.push_back(lighting.shadowOn ? 1u : 0u);
    k.push_back(static_cast<std::uint32_t>(shadowDraws));
    for (float v : lighting.lightViewProj.m) PushKey(k, v);
    if (const Light* light = Light::Main()) {
        const Vector3 dir = light->GetDirection();
        const Color c = light->GetColor();
        k.push_back(static_cast<std::uint32_t>(light->GetShadows()));
        for (float v : {dir.x, dir.y, dir.z, c.r, c.g, c.b, light->GetIntensity(), light->GetShadowStrength(),
                        light->GetShadowBias()})
            PushKey(k, v);
    } else {
        // A lone marker word stands in for the ten words a main light pushes, so gaining or losing
        // the light changes the key.
        k.push_back(~0u);
    }
    for (const Color& c : {RenderSettings::ambientSkyColor, RenderSettings::ambientGroundColor})
        for (float v : {c.r, c.g, c.b}) PushKey(k, v);
    PushKey(k, RenderSettings::ambientIntensity);
    // Words up to here describe target, camera and lighting, not meshes. DrawOverSleepers compares
    // just this prefix, so a moving mesh does not invalidate the sleepers' picture.
    sceneKeySize = k.size();

    for (const MeshBatch& b : frame.opaqueBatches) {
        const Material& m = *b.material;
        PushKey(k, b.mesh->id);
        PushKey(k, b.mesh->version);
        k.push_back(static_cast<std::uint32_t>(m.GetShading()));
        k.push_back(m.IsDoubleSided() ? 1u : 0u);
        if (const auto& tex = m.GetMainTexture()) {
            if (tex->IsRenderTexture()) return false;
            PushKey(k, tex->GetId());
            PushKey(k, tex->GetVersion());
        } else {
            // The type is spelled out because a plain 0 would be ambiguous between the two PushKey
            // overloads.
            PushKey(k, std::uint64_t{0});
        }
        // Model and normal matrices, colour, emission and shadow receiving of each instance.
        k.push_back(static_cast<std::uint32_t>(b.instanceCount));
        const auto first =
            frame.instances.begin() + static_cast<std::ptrdiff_t>(b.firstInstance) * InstanceFloats;
        for (auto it = first; it != first + static_cast<std::ptrdiff_t>(b.instanceCount) * InstanceFloats;
             ++it)
            PushKey(k, *it);
    }
    for (std::size_t i = 0; i < frame.outlineBatches.size(); ++i) {
        const MeshBatch& b = frame.outlineBatches[i];
        PushKey(k, b.mesh->id);
        PushKey(k, b.mesh->version);
        PushKey(k, frame.outlineWidths[i]);
        const auto first =
            frame.instances.begin() + static_cast<std::ptrdiff_t>(b.firstInstance) * InstanceFloats;
        for (auto it = first; it != first + InstanceFloats; ++it) PushKey(k, *it);
    }
    return true;
}

// Compares appearance only. The camera is left out, so a still renderer keeps its count while the
// view moves; the scene part of the key catches that case.
bool GlOpaqueCache::Tracked::Same(const Tracked& o) const {
    return material == o.material && mesh == o.mesh && meshVersion == o.meshVersion && texture == o.texture &&
           textureVersion == o.textureVersion && shading == o.shading && doubleSided == o.doubleSided &&
           instance == o.instance;
}

void GlOpaqueCache::Track(const FrameBatches& frame) {
    // After the swap previous holds last frame's entries, which are sorted for the binary search
    // below. tracked is refilled in visible order, because DrawRuns indexes it by instance number.
    previous.swap(tracked);
    std::sort(previous.begin(), previous.end(),
              [](const Tracked& a, const Tracked& b) { return a.renderer < b.renderer; });
    tracked.clear();
    for (std::size_t i = 0; i < frame.visible.size(); ++i) {
        const MeshItem& it = *frame.visible[i];
        Tracked t;
        t.renderer = it.renderer;
        t.material = it.material;
        t.mesh = it.gpu->id;
        t.meshVersion = it.gpu->version;
        t.shading = static_cast<std::uint32_t>(it.material->GetShading());
        t.doubleSided = it.material->IsDoubleSided() ? 1u : 0u;
        const auto& tex = it.material->GetMainTexture();
        // A render texture may be redrawn without a version change: it never sleeps.
        const bool canSleep = !tex || !tex->IsRenderTexture();
        if (tex) {
            t.texture = tex->GetId();
            t.textureVersion = tex->GetVersion();
        }
        const auto first = frame.instances.begin() + static_cast<std::ptrdiff_t>(i) * InstanceFloats;
        std::copy(first, first + InstanceFloats, t.instance.begin());
        t.rect = ProjectBounds(it.bounds, cameraViewProj, width, height);
        const auto was =
            std::lower_bound(previous.begin(), previous.end(), t.renderer,
                             [](const Tracked& a, const MeshRenderer* r) { return a.renderer < r; });
        if (was != previous.end() && was->renderer == t.renderer) {
            was->seen = true;
            // An unchanged renderer adds one to its count and keeps its place in the picture. A
            // changed one starts again at 0 outside it, and its old rectangle turns dirty because
            // the picture still shows it there. Its new rectangle needs no repair, since it is now
            // drawn over the picture.
            if (canSleep && was->Same(t)) {
                t.stillFrames = was->stillFrames + 1;
                t.inPicture = was->inPicture;
            } else if (was->inPicture) {
                dirty.Add(was->rect);
            }
        }
        tracked.push_back(t);
    }
    // Entries no current renderer matched have left the visible set, so their pixels must be
    // removed from the picture as well.
    for (const Tracked& t : previous)
        if (t.inPicture && !t.seen) dirty.Add(t.rect);
}

void GlOpaqueCache::DrawRuns(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame, bool sleepers,
                             const ScreenRect* within, RenderStats& stats) {
    // Every instance falls on exactly one side by inPicture, so a sleeper pass without a rectangle
    // followed by a mover pass draws each opaque instance once. The rectangle is ignored for
    // movers.
    const auto chosen = [&](int i) {
        const Tracked& t = tracked[static_cast<std::size_t>(i)];
        if (!sleepers) return !t.inPicture;
        return t.inPicture && (!within || t.rect.Intersects(*within));
    };
    const int before = stats.drawCalls;
    // Opaque instances are written in visible order: instance i is tracked[i].
    for (const MeshBatch& b : frame.opaqueBatches) {
        const int end = b.firstInstance + b.instanceCount;
        for (int i = b.firstInstance; i < end;) {
            if (!chosen(i)) {
                ++i;
                continue;
            }
            // Splits a batch into stretches of neighbouring chosen instances. With firstInstance
            // 4, instanceCount 5 and instance 6 not chosen, it draws a run of 2 from 4 and a run
            // of 2 from 7. Triangles are summed again per run, as the batch's total would be too
            // high.
            MeshBatch run{b.mesh, b.material, i, 0, 0, b.nearest};
            for (; i < end && chosen(i); ++i) {
                ++run.instanceCount;
                run.triangles += frame.visible[static_cast<std::size_t>(i)]->mesh->GetTriangleCount();
            }
            lit.DrawBatch(gpu, frame.instanceBuffer.buffer.Get(), run, stats);
        }
    }
    stats.opaqueDrawCalls += stats.drawCalls - before;
}

void GlOpaqueCache::RepairSleepers(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame,
                                   RenderStats& stats) {
    for (Tracked& t : tracked) {
        // Takes in all renderers that have been still long enough, even fewer than
        // RecaptureWhenWaiting, since a redraw is happening anyway. Their rectangles join the
        // dirty one so that the redraw below paints them into the picture.
        if (t.inPicture || t.stillFrames < SleepAfterFrames) continue;
        t.inPicture = true;
        dirty.Add(t.rect);
    }
    RestorePicture(sleeperFbo.Get(), sleeperColor.Get(), sleeperDepth.Get(), stats);
    // The restore pass may have switched programs behind lit's back, so its record of the bound
    // one is reset before the next DrawBatch.
    lit.bound = 0;
    if (dirty.Empty()) return;
    // Inside the rectangle the target is made as the camera's clear left it and every sleeper that may
    // reach it is drawn again in the frame's order, so it holds what a whole redraw would.
    glEnable(GL_SCISSOR_TEST);
    // GL wants a corner and a size: a dirty rectangle from (10, 20) to (50, 40) becomes 10, 20,
    // 40, 20. The scissor confines the clear and the draws, so restored pixels outside stay as
    // they are.
    glScissor(dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawRuns(lit, gpu, frame, true, &dirty, stats);
    // Copied back before any mover is drawn, so that the stored picture contains sleepers only.
    CopyPicture(sceneFbo, sleeperFbo.Get(), dirty, sceneFbo);
    glDisable(GL_SCISSOR_TEST);
    dirty = {};
}

bool GlOpaqueCache::DrawOverSleepers(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame, bool exact,
                                     RenderStats& stats) {
    if (!cacheable) return false;
    // Runs even when the frame cannot be composed, so the still counts keep growing and sleepers
    // are ready once exact is true again.
    Track(frame);
    if (!exact) {
        sleepersCaptured = false;
        return false;
    }
    // sleeping counts all renderers past the threshold, waiting only those not yet in the picture.
    // Up to three waiting ones are simply drawn with the movers; a fourth, or any dirty area,
    // triggers a repair.
    int waiting = 0, sleeping = 0;
    for (const Tracked& t : tracked) {
        const bool asleep = t.stillFrames >= SleepAfterFrames;
        sleeping += asleep ? 1 : 0;
        waiting += asleep && !t.inPicture ? 1 : 0;
    }
    const bool sameScene =
        sleepersCaptured && std::equal(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(sceneKeySize),
                                       sleeperSceneKey.begin(), sleeperSceneKey.end());
    if (sameScene) {
        if (!dirty.Empty() || waiting >= RecaptureWhenWaiting) {
            RepairSleepers(lit, gpu, frame, stats);
        } else {
            RestorePicture(sleeperFbo.Get(), sleeperColor.Get(), sleeperDepth.Get(), stats);
            lit.bound = 0;
        }
        DrawRuns(lit, gpu, frame, false, nullptr, stats);
        return true;
    }
    sleepersCaptured = false;
    // With nobody asleep a picture would be empty, so the caller draws every batch as usual.
    if (sleeping == 0) return false;
    // Membership is assigned afresh for everyone, which discards marks left from a picture that no
    // longer applies. Sleepers are then drawn and copied before the movers, and the new picture
    // starts with nothing dirty.
    for (Tracked& t : tracked) t.inPicture = t.stillFrames >= SleepAfterFrames;
    DrawRuns(lit, gpu, frame, true, nullptr, stats);
    CopyPicture(sceneFbo, sleeperFbo.Get(), {0, 0, width, height}, sceneFbo);
    sleeperSceneKey.assign(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(sceneKeySize));
    sleepersCaptured = true;
    dirty = {};
    DrawRuns(lit, gpu, frame, false, nullptr, stats);
    return true;
}

}  // namespace engine::detail
