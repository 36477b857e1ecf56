#pragma once
// A camera looks along +z from its position; its view is turned with the object's z angle.
// Screen points are pixels from the bottom-left corner of the screen (or of the target
// texture), z being the distance in front of the camera; viewport points are fractions of
// the camera's own rectangle. An orthographic camera shows orthographicSize world units
// from the centre to the top edge.
//
// Camera::main is the first enabled camera on an active object tagged "MainCamera", in
// creation order. Cameras are drawn by depth (lower first). A camera with a target texture
// draws into that texture instead of the screen (see RenderTexture); onPostRender is raised
// after each of its renders.
#include <memory>
#include <vector>

#include "engine/FieldKind.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;
    VEX_COMPONENT_CLONE(Camera)

    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees, for perspective cameras
    float depth = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;     // layers drawn: bit n for layer n
    Rect rect{0, 0, 1, 1};    // viewport rectangle
    std::shared_ptr<RenderTexture> targetTexture;
    Event<> onPostRender;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("orthographic", &Camera::orthographic);
        f.Field("orthographicSize", &Camera::orthographicSize);
        f.Field("fieldOfView", &Camera::fieldOfView);
        f.Field("depth", &Camera::depth);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
        f.Field("clearFlags", &Camera::clearFlags);
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("cullingMask", &Camera::cullingMask);
    }

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    static Camera* main();
    // Enabled cameras on active objects, by depth, then creation order.
    static std::vector<Camera*> allCameras();
    // The same into a list the caller keeps (its room is kept too).
    static void CopyCameras(std::vector<Camera*>& out);
    // Whether one of them draws into a texture.
    static bool AnyRendersToTexture();
    // Whether one of them that draws to the screen has an onPostRender handler.
    static bool AnyScreenPostRender();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<Camera>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
