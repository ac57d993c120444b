#pragma once
// A navigation mesh over the physics world's static solid colliders (Recast builds it, Detour
// answers the queries). One mesh serves every agent of one body size. It is made of square
// tiles, each built the first time a query comes near it; the tiles a static change reaches
// are dropped and built again the same way. Colliders on objects that walk (under a
// navigation agent) are left out. Internal to engine/physics: agents reach it through
// PhysicsWorld::NavMeshFor.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class PhysicsWorld;

// The body a mesh is built for.
struct NavAgentShape {
    float radius = 0.5f;
    float height = 2.0f;
    float climb = 0.4f;   // ledges walked up or down
    float slope = 45.0f;  // degrees
    bool operator==(const NavAgentShape&) const = default;
};

class NavMesh {
public:
    explicit NavMesh(const NavAgentShape& shape);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The shape it was asked for (before it was made sane).
    const NavAgentShape& shape() const { return key_; }

    // Brings the mesh up to the world's static colliders.
    void Update(PhysicsWorld& world);

    // The path from `from` towards `to` as corners, the first one past `from`; the last is `to`
    // when `reached`, else the reachable point nearest it. False when `from` is on no walkable
    // ground.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached);
    // The walkable point nearest `p` within `reach` sideways and `up` up or down.
    bool Nearest(Vector3 p, float reach, float up, Vector3& out);
    // From `from` (on the mesh) as far towards `to` as the mesh lets one slide.
    Vector3 Slide(Vector3 from, Vector3 to);
    // Builds the tiles over that part of the ground plane not built yet.
    void BuildArea(float loX, float loZ, float hiX, float hiZ);

    // What the last builds cost, for the benchmarks.
    int tileCount() const;  // tiles with walkable ground
    int tilesBuilt() const { return tilesBuilt_; }  // builds since the mesh was made
    double buildSeconds() const { return buildSeconds_; }  // all the building so far

private:
    struct Geometry;
    // Starts again from the world's colliders with no tile built.
    void Reset(PhysicsWorld& world);
    bool FindPathOnBuilt(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached);
    // Builds the tiles in that range not built yet (those `wanted` says, when given).
    void BuildTiles(int x0, int z0, int x1, int z1, const std::function<bool(int, int)>& wanted = {});
    // Builds the tiles within `margin` of the segment on the ground plane.
    void BuildCorridor(Vector3 from, Vector3 to, float margin);
    char& Built(int tx, int tz) { return built_[std::size_t((tz - tz0_) * (tx1_ - tx0_ + 1) + (tx - tx0_))]; }
    void BuildTile(const Geometry& geometry, const std::vector<int>& triangles, int tx, int tz);
    float TileWidth() const;

    NavAgentShape key_, shape_;
    float cs_, ch_;
    int tileCells_ = 64;
    int borderCells_ = 0;
    float minY_ = 0.0f, maxY_ = 0.0f;
    int tx0_ = 0, tz0_ = 0, tx1_ = -1, tz1_ = -1;  // the tiles the mesh has room for
    bool made_ = false;
    std::vector<char> built_;  // per tile of the range, row by row
    PhysicsWorld* world_ = nullptr;
    unsigned version_ = 0;  // the static world it was built from
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    int tilesBuilt_ = 0;
    double buildSeconds_ = 0.0;
};

}  // namespace engine
