#pragma once
// One posed instance of a SkeletonData: each bone's local pose and world transform, each slot's colour and
// shown attachment, the draw order and the skin. Animations write the local pose; UpdateWorldTransform
// works out the world transforms, parents first. Skeleton space is 2D, y up, in the units the data uses.
// Owned by whoever draws it (a SkeletonAnimation or SkeletonGraphic); keeps its data alive.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose, as BoneData
    // World transform: world = [a b; c d] * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    // Degrees of the bone's x axis in skeleton space.
    float WorldRotation() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    std::string attachmentName;                    // what the slot asks for; may be missing from the skin
    const RegionAttachment* attachment = nullptr;  // what it shows: the name resolved in the skin
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& GetData() const { return *data; }
    const std::shared_ptr<const SkeletonData>& GetDataPtr() const { return data; }
    std::vector<Bone>& GetBones() { return bones; }
    const std::vector<Bone>& GetBones() const { return bones; }
    std::vector<Slot>& GetSlots() { return slots; }
    const std::vector<Slot>& GetSlots() const { return slots; }
    // Slot indices, back to front.
    const std::vector<int>& GetDrawOrder() const { return drawOrder; }
    // order holds every slot index once; empty restores the setup order. Anything else is refused with a
    // log line.
    void SetDrawOrder(const std::vector<int>& order);

    // Null when absent.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // --- skin
    // Attachments are looked up in the skin, then in the data's "default" skin.
    const Skin& GetSkin() const { return skin; }
    void SetSkin(const Skin& value);
    // The data's skin of that name; false with a log line when there is none (the skin is unchanged).
    bool SetSkin(std::string_view skinName);
    // Shows the attachment of that name in the slot (empty: none); a name the skins lack shows nothing.
    void SetAttachment(int slot, std::string_view attachmentName);

    // --- pose
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Multiplies every slot colour when drawn.
    Color GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }

  private:
    const RegionAttachment* Resolve(int slot, std::string_view attachmentName) const;

    std::shared_ptr<const SkeletonData> data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int> drawOrder;
    Skin skin;
    Color color = Color::White();
};

}  // namespace engine
