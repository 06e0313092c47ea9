#pragma once
// The simulated adaptive banner: a strip of a set height along the bottom edge of the screen.
// Plain state owned by the simulated mediation service; a presenter draws it while IsOnScreen.
namespace platform {

struct BannerStrip {
    bool loaded = false;
    bool displayed = false;  // asked to show; appears once loaded
    int widthPx = 0;
    double heightDp = 0.0;  // density-independent pixels

    bool IsOnScreen() const { return loaded && displayed; }
};

}  // namespace platform
