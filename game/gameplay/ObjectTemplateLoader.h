#pragma once
// Decodes an object template file (".prefab") into a detached GameObject template that the asset system
// clones for every board object of that type. Stateless apart from a process-wide cache of composed meshes
// and hulls, so every load of one type shares one mesh, tessellated for its size on screen, and one hull;
// main thread only (it attaches children through the current SceneManager).
//
// File format (JSON object; lengths in template units, angles in degrees, colours "#RRGGBB"):
//   {
//     "size": 0.62,            optional; the composed mesh is scaled so its largest extent is this many
//                              world units. Without it the parts keep their authored size.
//     "mass": 1.0,             optional; the rigid body's mass in kilograms (default 1)
//     "parts": [               one or more primitives: box, sphere, cylinder, cone, capsule, torus, in the
//       { "shape": "sphere",   unit sizes of engine/render/Primitives.h
//         "color": "#E53935",
//         "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] }   each optional
//     ],
//     "collider": "hull"       the convex hull of the composed mesh (the default), or
//                 { "points": [[x, y, z], ...] }  hull points in the same units and frame as the parts
//     "hull": [[x, y, z], ...] optional, written by the hull generator (tools/hulls): the collider's points
//                              as ComputeHull gives them (world units, centred, reduced), taken as they
//                              stand so a load does not reduce a hull of hundreds of vertices
//   }
// The composed mesh is re-centred on the middle of its bounds, so the body's centre of mass sits inside the
// object whatever frame it was authored in.
//
// The template: a root named after the file (the object type) with a Rigidbody; its first child "body"
// holds the MeshRenderer (vertex-coloured mesh, one lit material shared by all templates) and a convex
// MeshCollider. Gameplay components are added by the code that spawns the objects.
#include <memory>
#include <vector>

#include "engine/assets/AssetBytes.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

class ObjectTemplateLoader {
  public:
    // Makes Decode the GameObject loader of the asset system (every ".prefab" file).
    static void Register();

    // The template described by the file. Throws engine::AssetException naming the address when the JSON
    // is malformed, a shape is unknown, there are no parts or the collider has fewer than four points.
    // Needs a current SceneManager.
    static std::shared_ptr<engine::GameObject> Decode(const engine::AssetBytes& bytes);

    // The collider points of the file computed from its "collider" and parts at the board's tessellation,
    // whatever "hull" it stores; throws as Decode does. What the hull generator writes.
    static std::vector<engine::Vector3> ComputeHull(const engine::AssetBytes& bytes);

    // The collider keeps at most this many of the mesh's hull vertices, chosen so that their hull comes
    // within HullTolerance (world units) of the mesh wherever it can: a contact query walks every point, so a
    // round many-part object would otherwise cost the physics step several times a box.
    static constexpr int MaxHullPoints = 32;
    // Screen pixels a world unit covers on the board at the reference 540x960 window (87 on the floor, more
    // for the tops of objects nearer the camera): the scale round parts are tessellated for, so a small
    // object is not drawn with the triangles of a large one.
    static constexpr float BoardPixelsPerUnit = 100;
    // Tessellates for another scale from the next load on (a thumbnail drawn large wants full detail).
    static void SetPixelsPerUnit(float pixels);
    static constexpr float HullTolerance = 0.005f;
};
