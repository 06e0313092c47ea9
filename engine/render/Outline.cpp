/*
 * Keeps the list of enabled outlines: OnEnable adds the component, OnDisable removes it through
 * its slot, All exposes it.
 */
#include "engine/render/Outline.h"

namespace engine {

namespace {
RenderList<Outline>& Outlines() {
    static RenderList<Outline> list;
    return list;
}
}  // namespace

const RenderList<Outline>& Outline::All() {
    return Outlines();
}

void Outline::OnEnable() {
    Outlines().Add(this, slot);
}

void Outline::OnDisable() {
    Outlines().Remove(slot);
}

}  // namespace engine
