/*
 * Stores a local pose and derives the world matrix from it on demand. Setters write local values
 * and call MarkDirty, which flags the subtree; LocalToWorldMatrix rebuilds a flagged matrix from
 * the parent's and caches it. World setters convert through the parent into local values. The
 * hierarchy itself lives in the GameObjects' parent pointers and child lists, so SetParent moves
 * ownership between lists before it refreshes pose and activation.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Copies just the local pose; the cached matrix and the version are not taken from the source.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

void Transform::MarkDirty() {
    // Raised ahead of the early return, so a second change made before the matrix is read still
    // shows in this transform's version.
    ++version;
    // A dirty transform's descendants are dirty already: reading a child's matrix cleans its ancestors first.
    if (worldDirty) return;
    worldDirty = true;
    for (const auto& child : GetGameObject().children) child->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized on entry, so repeated multiplication by callers does not let the length drift
    // into the matrix.
    localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale = s;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        const Transform* p = GetParent();
        // The recursion cleans the ancestors first, which is what MarkDirty's early return relies
        // on. With an unrotated, unscaled parent at (1, 0, 0) and a local position of (0, 2, 0),
        // the world position is (1, 2, 0).
        world = p ? p->LocalToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return world;
}

Vector3 Transform::GetPosition() const {
    return LocalToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::GetRotation() const {
    const Transform* parent = GetParent();
    // Multiplied up the chain instead of being read from the matrix, so scale does not affect it.
    return parent ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = GetParent();
    // World is parent times local, so local is the parent's inverse times world; the order of the
    // factors matters.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The two calls do not affect each other, since both convert through the parent and not
    // through this transform's own pose.
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    // A per-axis product that ignores rotation: a parent x scale of 2 and a local one of 3 give 6.
    return parent ? Vector3::Scale(parent->GetLossyScale(), localScale) : localScale;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 dir = worldTarget - GetPosition();
    // The length is squared, so targets closer than about 1e-6 units are ignored: they give no
    // usable direction.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::GetParent() const {
    GameObject* p = GetGameObject().parent;
    return p ? &p->GetTransform() : nullptr;
}

int Transform::GetChildCount() const {
    return static_cast<int>(GetGameObject().children.size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = GetGameObject().children;
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw std::out_of_range(fmt::format("Transform::GetChild({}) on '{}' with {} children", index,
                                            GetName(), children.size()));
    return children[static_cast<size_t>(index)]->GetTransform();
}

std::vector<std::unique_ptr<GameObject>>* Transform::SiblingList(GameObject& g) {
    // Roots are siblings through their scene's list; a detached root has no list and gets null.
    if (g.parent) return &g.parent->children;
    if (Scene* s = g.GetScene()) return &s->roots;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(GetGameObject());
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &GetGameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(GetGameObject());
    if (!list) return;
    int from = GetSiblingIndex();
    int last = static_cast<int>(list->size()) - 1;
    int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    auto moving = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index refers to the list after removal, so the object ends up exactly at to. Moving A
    // from 0 to 2 in [A, B, C, D] leaves [B, C, D], then [B, C, A, D].
    list->insert(list->begin() + to, std::move(moving));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // For "Arm/Hand" the first pass takes "Arm" and leaves "Hand"; the second finds no slash
        // and takes the rest. An empty path returns this transform, and among children with equal
        // names the first wins.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->GetGameObject().children)
            if (child->GetName() == part) {
                next = &child->GetTransform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::Root() const {
    const Transform* t = this;
    while (const Transform* p = t->GetParent()) t = p;
    return const_cast<Transform&>(*t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent uses that to
    // refuse self-parenting as well.
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    GameObject* oldParent = self.parent;
    if ((newParent ? &newParent->GetGameObject() : nullptr) == oldParent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Format("Transform::SetParent: '{}' cannot become a child of its own descendant '{}'", GetName(),
                    newParent->GetName());
        return;
    }
    // Read before unlinking, because a child reaches its scene through the old parent and the move
    // to root level needs it.
    Scene* scene = self.GetScene();
    auto* from = SiblingList(self);
    if (!from) {
        Log::Format("Transform::SetParent: '{}' is a detached root; use SceneManager::Attach", GetName());
        return;
    }
    // The world pose has to be taken while the old parent is still linked.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();

    std::unique_ptr<GameObject> owned;
    for (auto it = from->begin(); it != from->end(); ++it)
        if (it->get() == &self) {
            owned = std::move(*it);
            from->erase(it);
            break;
        }
    if (newParent) {
        GameObject& p = newParent->GetGameObject();
        self.parent = &p;
        // Only roots carry a scene pointer; a child's own is cleared.
        self.scene = nullptr;
        p.children.push_back(std::move(owned));
    } else {
        self.parent = nullptr;
        self.scene = scene;
        scene->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        const Transform* p = GetParent();
        // Fields are written directly so that the single MarkDirty below covers the whole change.
        // Without worldPositionStays the local values stay and the object shifts with its new
        // parent.
        localPosition = p ? p->InverseTransformPoint(worldPos) : worldPos;
        localRotation = p ? (Quaternion::Inverse(p->GetRotation()) * worldRot).Normalized() : worldRot;
        if (p) {
            Vector3 ps = p->GetLossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be
            // undone, so 0 is used instead of infinity.
            auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
            localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localScale = worldScale;
        }
    }
    worldDirty = false;  // force the propagation below to reach every descendant
    MarkDirty();
    // The new parent may be active where the old one was not, or the reverse, so hooks can run
    // here, after the links and pose are final.
    if (SceneManager* sm = SceneManager::Current()) sm->RefreshActivation(self);
}

}  // namespace engine
