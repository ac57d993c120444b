#pragma once
// Lines and trails, drawn as flat ribbons that turn to face the camera.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    LS_OBJECT(LineRenderer, Renderer)
public:
    LineRenderer();

    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;  // false: positions are in the object's local space
    bool loop = false;

    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(std::size_t(n < 0 ? 0 : n)); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& p) { positions = p; }
    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(Color start, Color end) { startColor = start; endColor = end; }

    bool GetWorldBounds(Bounds& out) const override;
    bool BuildGeometry(const Camera& camera, Mesh& out) const override;

private:
    std::vector<Vector3> WorldPoints() const;
};

// Leaves a fading ribbon behind the moving object: a point is added whenever the object has
// moved minVertexDistance, and each point lives `time` seconds (scaled time).
class TrailRenderer : public Renderer {
    LS_OBJECT(TrailRenderer, Renderer)
public:
    TrailRenderer();

    float time = 0.5f;
    float startWidth = 0.08f;  // at the object
    float endWidth = 0.0f;     // at the oldest point
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void OnEnable() override;
    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }

    void Simulate(float deltaTime) override;
    bool GetWorldBounds(Bounds& out) const override;
    bool BuildGeometry(const Camera& camera, Mesh& out) const override;

private:
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };
    std::vector<Point> points_;  // oldest first
};

// Appends a camera-facing strip through `points` to `out` (widths and colours per point).
void AppendRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                  const std::vector<Color>& colors, const Vector3& cameraPosition, Mesh& out);

}  // namespace engine
