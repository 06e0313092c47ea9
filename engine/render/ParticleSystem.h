#pragma once
// Emits, moves and ages camera-facing particles: over time and in bursts, from a point, sphere or cone, in
// local or world space, each particle showing one frame of a texture sheet chosen when it is born. Runs on
// scaled time in Update. A component of a GameObject; Play, Stop and Clear reach child systems too unless
// told otherwise. Particles live in a pool sized by maxParticles; emission past it is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the GameObject once a stopped system has no particles left.
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShape { Point, Sphere, Cone };

// A value drawn uniformly between min and max for each particle.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 1;
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;  // units per second
    float age = 0;     // seconds
    float lifetime = 1;
    float size = 1;      // world units across
    float rotation = 0;  // degrees about the view axis
    float rotationSpeed = 0;
    Color color = Color::White();
    int frame = 0;  // index into the texture sheet
};

// The sprites particles are drawn with; a particle keeps the slot it was born with.
class ParticleTextureSheet {
  public:
    int GetSpriteCount() const { return static_cast<int>(sprites.size()); }
    const std::shared_ptr<Sprite>& GetSprite(int index) const {
        return sprites[static_cast<std::size_t>(index)];
    }
    void AddSprite(std::shared_ptr<Sprite> sprite) { sprites.push_back(std::move(sprite)); }
    // Sets slot index; an index at the end appends, one past it logs and changes nothing.
    void SetSprite(int index, std::shared_ptr<Sprite> sprite);
    void RemoveSprite(int index);
    void Clear() { sprites.clear(); }

  private:
    std::vector<std::shared_ptr<Sprite>> sprites;
};

class ParticleSystem : public Component {
  public:
    ParticleSystem();
    static const RenderList<ParticleSystem>& All();

    // --- main settings
    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;
    ParticleRange startLifetime{0.6f, 1.0f};
    ParticleRange startSpeed{2, 4};
    ParticleRange startSize{0.15f, 0.3f};
    ParticleRange startRotation{0, 360};
    ParticleRange rotationSpeed{0, 0};  // degrees per second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};   // the colour is blended to startColor x endColor over a lifetime
    float endSizeMultiplier = 1;  // the size is scaled from 1 to this over a lifetime
    float gravityModifier = 0;    // times 9.81 units/s^2 down
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 200;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // --- emission
    float rateOverTime = 0;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // --- shape
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25;  // degrees from the local +y axis

    // --- drawing: an unlit additive material by default; its colour tints every particle
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> m);
    ParticleTextureSheet& GetTextureSheet() { return textureSheet; }
    const ParticleTextureSheet& GetTextureSheet() const { return textureSheet; }

    // --- control
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, whether playing or not.
    void Emit(int count);
    // Advances this system alone by seconds (Update calls it with the scaled frame delta).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return playing && !stopped; }
    // Playing, or stopped with particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(particles.size()); }
    // Live particles; valid until the next Simulate, Emit or Clear.
    const std::vector<Particle>& GetParticles() const { return particles; }
    // Seconds since Play within the current cycle.
    float GetTime() const { return cycleTime; }
    void SetRandomSeed(std::uint64_t seed) { rng = seed ? seed : 1; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    float Draw(const ParticleRange& r);
    void SpawnOne();
    void OnStoppedAndEmpty();

    std::shared_ptr<Material> material;
    ParticleTextureSheet textureSheet;
    std::vector<Particle> particles;
    bool playing = false;
    bool stopped = false;          // Stop was called; the system dies once its particles are gone
    bool autoPlayPending = false;  // enabled since the last update; playOnAwake is read then
    float cycleTime = 0;
    float emitDebt = 0;  // fractional particles owed by rateOverTime
    std::size_t nextBurst = 0;
    std::uint64_t rng = 0x9E3779B97F4A7C15ull;
    RenderSlot slot;
};

}  // namespace engine
