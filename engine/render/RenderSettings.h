#pragma once
// Scene-wide lighting the renderer applies: the hemispheric ambient light and how far shadows reach, and the
// device tier's picture quality. Plain static values; a scene sets the lighting when it builds, the start-up
// sets the quality once it knows the device. Colours are sRGB.
#include "engine/math/Color.h"

namespace engine {

struct RenderSettings {
    // Light from above and from below; a normal between them blends the two.
    static inline Color ambientSkyColor{0.78f, 0.82f, 0.92f, 1};
    static inline Color ambientGroundColor{0.55f, 0.50f, 0.47f, 1};
    static inline float ambientIntensity = 0.55f;
    // World units from the camera within which shadows are drawn.
    static inline float shadowDistance = 40;
    // Share of the window's pixels the 3D picture is drawn at (UI and text always draw at full resolution).
    static inline float renderScale = 1;
    // Multisampling of the 3D picture: 1 (none), 2 or 4.
    static inline int msaaSamples = 4;

    static void Reset() {
        ambientSkyColor = {0.78f, 0.82f, 0.92f, 1};
        ambientGroundColor = {0.55f, 0.50f, 0.47f, 1};
        ambientIntensity = 0.55f;
        shadowDistance = 40;
        renderScale = 1;
        msaaSamples = 4;
    }
};

}  // namespace engine
