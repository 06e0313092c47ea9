/*
 * Holds the live pose of one skeleton: local bone values, slot colours and attachments, and the
 * draw order, each starting from shared setup data. Animations and callers change the local
 * values, then UpdateWorldTransform must run to turn them into world matrices. Slots remember
 * attachment names as well as the resolved attachments, so a change of skin can look the same
 * names up again.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

// The angle of the bone's x axis (a, c) in degrees, from -180 to 180. It reflects the last
// UpdateWorldTransform, not later changes to rotation.
float Bone::WorldRotation() const {
    return std::atan2(c, a) * Mathf::Rad2Deg;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {
    bones.resize(data->bones.size());
    // Bones and slots point into the shared data, which this object keeps alive. The pointers must
    // be set before the setup pose is read through them.
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i].data = &data->bones[i];
    slots.resize(data->slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].data = &data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

// An empty order means slot order, so three slots give 0, 1, 2. An order of the wrong length keeps
// the previous one.
void Skeleton::SetDrawOrder(const std::vector<int>& order) {
    const std::size_t n = slots.size();
    if (order.empty()) {
        drawOrder.resize(n);
        for (std::size_t i = 0; i < n; ++i) drawOrder[i] = static_cast<int>(i);
        return;
    }
    if (order.size() != n) {
        Log::Format("skeleton '{}': a draw order of {} slots for {} is ignored", data->name, order.size(), n);
        return;
    }
    drawOrder = order;
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data->FindBone(name);
    return i < 0 ? nullptr : &bones[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data->FindSlot(name);
    return i < 0 ? nullptr : &slots[static_cast<std::size_t>(i)];
}

void Skeleton::SetSkin(const Skin& value) {
    skin = value;
    // Calls Resolve directly, since SetAttachment would return early for an unchanged name and
    // keep the old skin's attachment.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].attachment = Resolve(static_cast<int>(i), slots[i].attachmentName);
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const Skin* s = data->FindSkin(skinName);
    if (!s) {
        Log::Format("skeleton '{}' has no skin '{}'", data->name, skinName);
        return false;
    }
    SetSkin(*s);
    return true;
}

// The current skin wins and the default skin fills its gaps. Null means the slot shows nothing.
const RegionAttachment* Skeleton::Resolve(int slot, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (const RegionAttachment* a = skin.GetAttachment(slot, attachmentName)) return a;
    const Skin* fallback = data->DefaultSkin();
    return fallback ? fallback->GetAttachment(slot, attachmentName) : nullptr;
}

void Skeleton::SetAttachment(int slot, std::string_view attachmentName) {
    Slot& s = slots[static_cast<std::size_t>(slot)];
    // Animations call this each time they pose, so an unchanged name skips the lookup. A name that
    // found nothing before is tried again.
    if (s.attachmentName == attachmentName && (s.attachment || attachmentName.empty())) return;
    s.attachmentName.assign(attachmentName);
    s.attachment = Resolve(slot, attachmentName);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Resets local values only; world matrices keep the old pose until UpdateWorldTransform.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].color = slots[i].data->color;
        SetAttachment(static_cast<int>(i), slots[i].data->attachment);
    }
    SetDrawOrder({});
}

// One forward pass, so each parent must come before its children in bones; otherwise a child would
// use its parent's old matrix.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones) {
        const float r = bone.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        // Scale first, then rotation: at 90 degrees with scales 2 and 1, the matrix is about 0,
        // -1, 2, 0.
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX,
                    ld = cs * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones[static_cast<std::size_t>(bone.data->parent)];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The parent's matrix carries the child's offset: under a parent at (10, 0) turned 90
        // degrees, a child at (5, 0) lands at (10, 5).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

}  // namespace engine
