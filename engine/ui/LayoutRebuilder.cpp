/*
 * Gathers the registered layout groups and fitters into one list ordered by depth, then walks it
 * forward to measure and backward to place. The forward walk lets a parent read sizes its children
 * have already settled; the backward walk lets a nested group be placed inside a rectangle its
 * parent has already set. The list is shared between calls, so a rebuild must not start another.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
struct Controller {
    int depth;
    LayoutGroup* group;
    ContentSizeFitter* fitter;
};

// Counts ancestors: a root is 0, its grandchild 2.
int Depth(const GameObject& g) {
    int d = 0;
    for (const GameObject* p = g.GetParent(); p; p = p->GetParent()) ++d;
    return d;
}

std::vector<Controller>& Scratch() {
    static std::vector<Controller> controllers;
    return controllers;
}
}  // namespace

void LayoutRebuilder::RebuildAll() {
    auto& list = Scratch();
    list.clear();
    for (LayoutGroup* g : LayoutGroup::All().Items()) list.push_back({Depth(g->GetGameObject()), g, nullptr});
    for (ContentSizeFitter* f : ContentSizeFitter::All().Items())
        list.push_back({Depth(f->GetGameObject()), nullptr, f});
    if (list.empty()) return;
    // Deepest first; on one object the group's sizes come before the fitter that reads them.
    std::sort(list.begin(), list.end(), [](const Controller& a, const Controller& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.group != nullptr && b.group == nullptr;
    });
    for (const Controller& c : list) {
        if (c.group)
            c.group->CalculateLayoutInput();
        else
            c.fitter->Apply();
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->group) it->group->SetLayout();
}

}  // namespace engine
