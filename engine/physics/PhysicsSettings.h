#pragma once
// Tunables of a physics world: the fixed step, the solver and when bodies fall asleep. Read once when the
// world is built; not retained by anything else.
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};                 // metres per second squared
    float fixedTimeStep = Time::FixedDeltaTime();  // seconds of scaled time per step
    int maxSubSteps = 4;                           // steps per frame at most; time beyond them is dropped
    int solverIterations = 10;
    float friction = 0.6f;
    float restitution = 0.0f;
    // Resists rolling and spinning in place (metres of lever): without it a round object rolls on for
    // seconds.
    float rollingFriction = 0.02f;
    // Overlaps deeper than this (metres, negative) are pushed apart by position only, so a pile spawned
    // interpenetrating comes apart without gaining speed.
    float splitImpulsePenetrationThreshold = -0.02f;
    float penetrationRecovery = 0.4f;  // fraction of a deep overlap removed per step
    // A body still below both speeds for the delay falls asleep on its own, whatever its neighbours do (see
    // BulletBackend). Jostling in a deep pile stays under these; a slide or a roll worth seeing does not.
    float linearSleepThreshold = 0.2f;   // metres per second
    float angularSleepThreshold = 0.8f;  // radians per second
    float sleepDelay = 0.5f;             // seconds below both thresholds before a body sleeps
};

}  // namespace engine
