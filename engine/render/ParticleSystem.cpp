/*
 * Runs the life of particles: spawning, motion, ageing and the end of the effect. Update calls
 * Simulate, which first moves the old particles and drops the expired ones, then emits from bursts
 * and rateOverTime through Emit and SpawnOne, and last checks whether the system is done. Two
 * flags hold the state: playing alone means emitting, playing with stopped means waiting for the
 * last particles to die, and neither means idle. Play, Stop and Simulate move between these
 * states.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<ParticleSystem>& Systems() {
    static RenderList<ParticleSystem> list;
    return list;
}
const std::shared_ptr<Material>& DefaultParticleMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(Color::White(), ShadingModel::Unlit);
        mat->SetBlendMode(BlendMode::Additive);
        mat->SetRenderQueue(Material::QueueTransparent);
        return mat;
    }();
    return m;
}
}  // namespace

void ParticleTextureSheet::SetSprite(int index, std::shared_ptr<Sprite> sprite) {
    if (index == GetSpriteCount()) {
        AddSprite(std::move(sprite));
        return;
    }
    if (index < 0 || index > GetSpriteCount()) {
        Log::Format("ParticleTextureSheet: no slot {} of {}; nothing set", index, GetSpriteCount());
        return;
    }
    sprites[static_cast<std::size_t>(index)] = std::move(sprite);
}

void ParticleTextureSheet::RemoveSprite(int index) {
    if (index < 0 || index >= GetSpriteCount()) {
        Log::Format("ParticleTextureSheet: no slot {} of {}; nothing removed", index, GetSpriteCount());
        return;
    }
    sprites.erase(sprites.begin() + index);
}

ParticleSystem::ParticleSystem() : material(DefaultParticleMaterial()) {}

const RenderList<ParticleSystem>& ParticleSystem::All() {
    return Systems();
}

void ParticleSystem::SetMaterial(std::shared_ptr<Material> m) {
    material = m ? std::move(m) : DefaultParticleMaterial();
}

void ParticleSystem::Awake() {
    // A negative maxParticles would turn into a huge size_t, hence the floor at 0.
    particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    // A system still on the default seed mixes in its instance index so that systems differ from
    // one another; another seed set earlier is left alone.
    if (rng == 0x9E3779B97F4A7C15ull)
        rng ^= static_cast<std::uint64_t>(GetInstanceId().index) * 0x2545F4914F6CDD1Dull;
}

void ParticleSystem::OnEnable() {
    Systems().Add(this, slot);
    // Decided at the first update, so code that adds the system and then turns playOnAwake off is obeyed.
    autoPlayPending = true;
}

void ParticleSystem::OnDisable() {
    Systems().Remove(slot);
}

void ParticleSystem::Update() {
    if (autoPlayPending) {
        autoPlayPending = false;
        // Children are left out, as each one settles its own playOnAwake in its own Update.
        if (playOnAwake) Play(false);
    }
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    autoPlayPending = false;
    // A system already emitting carries on undisturbed; an idle or stopping one starts a new cycle
    // and keeps the particles still alive.
    if (!playing || stopped) {
        playing = true;
        stopped = false;
        cycleTime = 0;
        emitDebt = 0;
        nextBurst = 0;
    }
    if (withChildren)
        for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    autoPlayPending = false;
    // playing stays set, so Simulate still reaches the check that runs stopAction once the pool is
    // empty.
    if (playing) stopped = true;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        particles.clear();
        playing = false;
        stopped = false;
    }
    if (withChildren)
        for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Stop(false, behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    particles.clear();
    if (withChildren)
        for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::Draw(const ParticleRange& r) {
    // xorshift64*: each system has its own stream, so effects never move the game's random sequence.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    // The top 24 bits fit a float exactly, so u runs from 0 up to but not including 1: bits of
    // 8388608 give 0.5, and a range of 2 to 4 then gives 3.
    const std::uint64_t bits = (rng * 0x2545F4914F6CDD1Dull) >> 40;
    const float u = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return r.min + (r.max - r.min) * u;
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle p;
    Vector3 dir{0, 1, 0};
    Vector3 offset;
    switch (shape) {
        case ParticleShape::Point: {
            // An even height z with an even angle spreads directions evenly over the sphere; an
            // evenly drawn polar angle would crowd the poles.
            float theta = Draw({0, 2 * Mathf::PI}), z = Draw({-1, 1});
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(theta), z, s * std::sin(theta)};
            break;
        }
        case ParticleShape::Sphere: {
            float theta = Draw({0, 2 * Mathf::PI}), z = Draw({-1, 1});
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(theta), z, s * std::sin(theta)};
            // The cube root spreads points evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses one eighth of the ball.
            offset = dir * (shapeRadius * std::cbrt(Draw({0, 1})));
            break;
        }
        case ParticleShape::Cone: {
            float theta = Draw({0, 2 * Mathf::PI});
            float a = Draw({0, coneAngle}) * Mathf::Deg2Rad;
            dir = {std::sin(a) * std::cos(theta), std::cos(a), std::sin(a) * std::sin(theta)};
            // The square root gives an even spread over the base disc; theta is reused so
            // particles fly outward from where they start.
            float r = shapeRadius * std::sqrt(Draw({0, 1}));
            offset = {r * std::cos(theta), 0, r * std::sin(theta)};
            break;
        }
    }
    Vector3 velocity = dir * Draw(startSpeed);
    // World particles are converted once at birth and then ignore the transform; local ones stay
    // relative to it.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(velocity);
    } else {
        p.position = offset;
        p.velocity = velocity;
    }
    p.lifetime = std::max(Draw(startLifetime), 1e-3f);
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.rotationSpeed = Draw(rotationSpeed);
    p.color = startColor;
    int frames = textureSheet.GetSpriteCount();
    // Truncation gives 0 to frames - 1; the min guards against a draw that rounds up to frames
    // itself.
    p.frame = frames > 1 ? std::min(static_cast<int>(Draw({0, static_cast<float>(frames)})), frames - 1) : 0;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) seconds = 0;
    // Age and move first, so particles born this step start at their origin.
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    // Local particles move in the system's own axes, so world down must be turned into them, or a
    // tilted system would pull its particles sideways.
    Vector3 localGravity = gravity;
    if (simulationSpace == ParticleSimulationSpace::Local)
        localGravity = GetTransform().InverseTransformDirection(gravity);
    // Survivors shift down over the dead in one pass and keep their order: if the second of three
    // dies, the third moves to slot 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        p.velocity += localGravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.rotationSpeed * seconds;
        particles[kept++] = p;
    }
    particles.resize(kept);

    // The sort is confined to nextBurst 0, since reordering later in a cycle could repeat or skip
    // a burst.
    if (playing && !stopped) {
        // Bursts may be set after Play; a cycle reads them in time order.
        if (nextBurst == 0 &&
            !std::is_sorted(bursts.begin(), bursts.end(),
                            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; }))
            std::stable_sort(bursts.begin(), bursts.end(),
                             [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
        cycleTime += seconds;
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) {
            Emit(bursts[nextBurst].count);
            ++nextBurst;
        }
        // The fraction carries over: at 10 per second a step of 0.25 s owes 2.5, emits 2 and keeps
        // 0.5, so the next such step emits 3.
        emitDebt += rateOverTime * seconds;
        int whole = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(whole);
        Emit(whole);
        if (cycleTime >= duration) {
            if (looping) {
                // Keeps the overshoot: with duration 1, a time of 1.1 becomes 0.1, and bursts due
                // by then fire in this same step. The floor avoids an fmod by zero.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                nextBurst = 0;
                while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) {
                    Emit(bursts[nextBurst].count);
                    ++nextBurst;
                }
            } else {
                stopped = true;
            }
        }
    }
    if (playing && stopped && particles.empty()) {
        // The flags are reset first so the action runs once per stop; it comes last since it may
        // disable or destroy this object.
        playing = false;
        stopped = false;
        OnStoppedAndEmpty();
    }
}

void ParticleSystem::OnStoppedAndEmpty() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            if (SceneManager* sm = SceneManager::Current()) sm->Destroy(GetGameObject());
            break;
    }
}

}  // namespace engine
