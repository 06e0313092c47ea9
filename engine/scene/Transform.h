#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. Every GameObject has exactly one, as
// its first component; it cannot be removed. World values are cached and recomputed after a change above
// them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other);

    // --- local pose
    Vector3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s);

    // --- world pose
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    // World scale, approximate under skewing parents.
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(GetRotation()) * d;
    }

    void Translate(const Vector3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& eulerDeg) { SetLocalRotation(localRotation * Quaternion::Euler(eulerDeg)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::Up());

    // --- hierarchy
    Transform* GetParent() const;
    // Moves this object under parent (null: a root of its scene). With worldPositionStays the world pose is
    // kept and the local pose recomputed; without, the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path of names split by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    Transform& Root() const;
    bool IsChildOf(const Transform& ancestor) const;

    // Grows whenever this world pose may have changed; renderers and physics compare it to skip work.
    std::uint64_t GetVersion() const { return version; }

  private:
    friend class SceneManager;
    void MarkDirty();
    // The vector that owns g: its parent's children or its scene's roots; null for a detached root.
    static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject& g);

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    mutable Matrix4x4 world;
    mutable bool worldDirty = true;
    std::uint64_t version = 1;
};

}  // namespace engine
