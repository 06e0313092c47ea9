#include "tools/thumbnails/ThumbnailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ObjectTemplateLoader.h"

using namespace engine;

namespace {

// The three-quarter view: from above, a little to the right and in front (the board's camera looks down
// +z from -z), so tops read as they do on the board and the sides still show.
const Vector3 viewFrom = Vector3{0.45f, 0.95f, -0.75f}.Normalized();
// Margin around the object, as a share of the half-size the object takes.
constexpr float frameMargin = 1.06f;

}  // namespace

ThumbnailRenderer::ThumbnailRenderer(int size_) : size(size_) {}
ThumbnailRenderer::~ThumbnailRenderer() = default;

std::unique_ptr<ThumbnailRenderer> ThumbnailRenderer::Create(int size, std::string& error) {
    std::unique_ptr<ThumbnailRenderer> t(new ThumbnailRenderer(size));
    t->window = Window::Create(
        WindowDef{.width = size, .height = size, .title = "thumbnails", .vsync = false}, error);
    if (!t->window) return nullptr;
    t->renderer = GlRenderer::Create(*t->window, GlRendererDef{.msaaSamples = 8}, error);
    if (!t->renderer) return nullptr;
    t->renderer->Install(t->loop);

    ThumbnailRenderer* self = t.get();
    t->scenes.RegisterScene("Thumbnails", [self](Scene&) {
        GameObject& camObj = GameObject::Create("Camera");
        self->camera = &camObj.AddComponent<Camera>();
        self->camera->SetOrthographic(true);
        self->camera->SetBackgroundColor(Color::Clear());
        self->camera->SetMain(true);
        GameObject& lightObj = GameObject::Create("Light");
        lightObj.GetTransform().SetEulerAngles({50, 25, 0});
        auto& light = lightObj.AddComponent<Light>();
        light.SetIntensity(1.05f);
        light.SetShadowStrength(0.5f);
    });
    t->scenes.LoadSceneImmediate("Thumbnails");
    RenderSettings::ambientIntensity = 0.7f;
    RenderSettings::msaaSamples = 8;
    // A thumbnail shows one object across the whole picture: the primitives' full detail.
    ObjectTemplateLoader::SetPixelsPerUnit(static_cast<float>(size) * 100);
    return t;
}

Image ThumbnailRenderer::Render(const AssetBytes& prefab) {
    std::shared_ptr<GameObject> original = ObjectTemplateLoader::Decode(prefab);
    GameObject& object = scenes.Attach(scenes.CloneDetached(*original));
    MeshRenderer* mesh = object.GetComponentInChildren<MeshRenderer>();

    // Frame the object: fit the extent of its vertices across the view axes.
    Transform& cam = camera->GetTransform();
    Vector3 centre = mesh->GetBounds().center;
    cam.SetPosition(centre + viewFrom * 10.0f);
    cam.LookAt(centre);
    float half = 0;
    Vector3 mid{0, 0, 0};
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector3& v : mesh->GetMesh()->GetVertices()) {
        Vector3 p = mesh->GetGameObject().GetTransform().TransformPoint(v) - centre;
        float x = Vector3::Dot(p, cam.Right()), y = Vector3::Dot(p, cam.Up());
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
    }
    mid = cam.Right() * ((minX + maxX) * 0.5f) + cam.Up() * ((minY + maxY) * 0.5f);
    half = std::max(maxX - minX, maxY - minY) * 0.5f;
    cam.SetPosition(centre + mid + viewFrom * 10.0f);
    camera->SetOrthographicSize(half * frameMargin);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(30);

    loop.RunFrame();
    std::optional<Image> frame = renderer->CaptureFrame();
    object.SetActive(false);
    scenes.Destroy(object);
    if (!frame) return {};

    // The clear colour is transparent black, so edge pixels come out premultiplied: undo that.
    for (std::size_t i = 0; i < frame->rgba.size(); i += 4) {
        int a = frame->rgba[i + 3];
        if (a == 0) {
            frame->rgba[i] = frame->rgba[i + 1] = frame->rgba[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            frame->rgba[i + c] =
                static_cast<std::uint8_t>(std::min(255, (frame->rgba[i + c] * 255 + a / 2) / a));
    }
    return *frame;
}
