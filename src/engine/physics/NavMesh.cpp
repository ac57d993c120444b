#include "engine/physics/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 128;
constexpr int kQueryNodes = 4096;
// Polygon references hold the tile and the polygon in 22 bits (Detour keeps at least ten for
// its salt): the more tiles, the fewer polygons each may have.
constexpr int kRefBits = 22;
// How far round the straight line between its ends a path may go before its tiles are built.
constexpr float kPathMargin = 8.0f;

// Collects a concave shape's triangles (in the shape's own space).
struct TriangleSink final : btTriangleCallback {
    std::vector<btVector3>* out;
    void processTriangle(btVector3* t, int, int) override {
        out->push_back(t[0]);
        out->push_back(t[1]);
        out->push_back(t[2]);
    }
};

// A convex shape's surface from its support points: rings of directions round the y axis,
// none on the equator so capsules keep their straight part.
void ConvexTriangles(const btConvexShape& shape, std::vector<btVector3>& out) {
    constexpr int kAround = 12, kRings = 8;
    std::vector<btVector3> points;
    for (int r = 0; r < kRings; ++r) {
        const float lat = Mathf::PI * ((float(r) + 0.5f) / float(kRings) - 0.5f);
        for (int a = 0; a < kAround; ++a) {
            const float lon = 2.0f * Mathf::PI * float(a) / float(kAround);
            const btVector3 d(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            points.push_back(shape.localGetSupportingVertex(d));
        }
    }
    const btVector3 bottom = shape.localGetSupportingVertex(btVector3(0, -1, 0));
    const btVector3 top = shape.localGetSupportingVertex(btVector3(0, 1, 0));
    auto at = [&](int r, int a) { return points[std::size_t(r * kAround + (a % kAround))]; };
    for (int a = 0; a < kAround; ++a) {
        out.insert(out.end(), {bottom, at(0, a), at(0, a + 1)});
        out.insert(out.end(), {top, at(kRings - 1, a + 1), at(kRings - 1, a)});
        for (int r = 0; r + 1 < kRings; ++r) {
            out.insert(out.end(), {at(r, a), at(r + 1, a), at(r + 1, a + 1)});
            out.insert(out.end(), {at(r, a), at(r + 1, a + 1), at(r, a + 1)});
        }
    }
}

void BoxTriangles(const btBoxShape& box, std::vector<btVector3>& out) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    auto c = [&](int i) { return btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()); };
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) out.insert(out.end(), {c(f[0]), c(f[1]), c(f[2]), c(f[0]), c(f[2]), c(f[3])});
}

// The shape's triangles in world space; `solid` shapes have an inside, so their faces are
// turned to face away from their centre.
void ShapeTriangles(const btCollisionShape& shape, const btTransform& t, std::vector<btVector3>& out) {
    std::vector<btVector3> local;
    bool solid = true;
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            ShapeTriangles(*compound.getChildShape(i), t * compound.getChildTransform(i), out);
        return;
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        BoxTriangles(static_cast<const btBoxShape&>(shape), local);
    } else if (shape.isConvex()) {
        ConvexTriangles(static_cast<const btConvexShape&>(shape), local);
    } else if (shape.isConcave()) {
        TriangleSink sink;
        sink.out = &local;
        const btScalar big = btScalar(1e7);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&sink, btVector3(-big, -big, -big),
                                                                       btVector3(big, big, big));
        solid = false;
    } else {
        return;
    }
    const btVector3 centre = t.getOrigin();
    for (std::size_t i = 0; i + 2 < local.size(); i += 3) {
        btVector3 a = t * local[i], b = t * local[i + 1], c = t * local[i + 2];
        // Recast takes a face as up-facing when (b - a) x (c - a) points up.
        const btVector3 n = (b - a).cross(c - a);
        const bool flip = solid ? n.dot((a + b + c) / 3 - centre) < 0 : n.y() < 0;
        if (flip) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
}

}  // namespace

// The static triangles of an area, each with its box on the ground plane.
struct NavMesh::Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<float> box;  // min x, min z, max x, max z per triangle
    float minY = 0.0f, maxY = 0.0f;

    // Everything overlapping [lo, hi] on the ground plane (all when lo > hi).
    void Gather(const PhysicsWorld& world, float loX, float loZ, float hiX, float hiZ) {
        const bool all = loX > hiX;
        std::vector<btVector3> world_;
        world.ForEachFixedSolid([&](const btCollisionObject& o) {
            btVector3 lo, hi;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
            if (!all && (hi.x() < loX || lo.x() > hiX || hi.z() < loZ || lo.z() > hiZ)) return;
            ShapeTriangles(*o.getCollisionShape(), o.getWorldTransform(), world_);
        });
        bool first = true;
        for (std::size_t i = 0; i + 2 < world_.size(); i += 3) {
            const btVector3* t = &world_[i];
            const float x0 = float(std::min({t[0].x(), t[1].x(), t[2].x()}));
            const float x1 = float(std::max({t[0].x(), t[1].x(), t[2].x()}));
            const float z0 = float(std::min({t[0].z(), t[1].z(), t[2].z()}));
            const float z1 = float(std::max({t[0].z(), t[1].z(), t[2].z()}));
            if (!all && (x1 < loX || x0 > hiX || z1 < loZ || z0 > hiZ)) continue;
            for (int k = 0; k < 3; ++k) {
                tris.push_back(int(verts.size() / 3));
                verts.insert(verts.end(), {float(t[k].x()), float(t[k].y()), float(t[k].z())});
                const float y = float(t[k].y());
                minY = first ? y : std::min(minY, y);
                maxY = first ? y : std::max(maxY, y);
                first = false;
            }
            box.insert(box.end(), {x0, z0, x1, z1});
        }
    }
    std::size_t count() const { return tris.size() / 3; }
};

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh(const NavAgentShape& shape) : key_(shape), shape_(shape), filter_(std::make_unique<dtQueryFilter>()) {
    shape_.radius = std::max(shape_.radius, 0.05f);
    shape_.height = std::max(shape_.height, 0.1f);
    shape_.climb = std::max(shape_.climb, 0.0f);
    shape_.slope = std::clamp(shape_.slope, 0.0f, 89.0f);
    // Cells as wide as the body's radius (the grid's size): finer ones cost a city map seconds.
    // Heights fine enough to tell the step it climbs.
    cs_ = std::clamp(shape_.radius, 0.2f, 0.5f);
    ch_ = std::min(cs_ * 0.5f, std::max(shape_.climb, 0.05f) / 4.0f);
    borderCells_ = int(std::ceil(shape_.radius / cs_ - 1e-3f)) + 3;
}

NavMesh::~NavMesh() = default;

float NavMesh::TileWidth() const { return float(tileCells_) * cs_; }

int NavMesh::tileCount() const {
    if (!mesh_) return 0;
    int n = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

void NavMesh::Update(PhysicsWorld& world) {
    world.FlushJoins();
    world_ = &world;
    if (!made_) {
        Reset(world);
        return;
    }
    if (world.staticVersion() == version_) return;
    std::vector<PhysicsWorld::Box> changed;
    if (!world.StaticChangesSince(version_, changed, true)) {
        Reset(world);
        return;
    }
    // A change reaches the tiles whose border it overlaps.
    const float tw = TileWidth(), reach = float(borderCells_) * cs_;
    for (const PhysicsWorld::Box& b : changed) {
        const int x0 = int(std::floor((b.min.x - reach) / tw)), x1 = int(std::floor((b.max.x + reach) / tw));
        const int z0 = int(std::floor((b.min.z - reach) / tw)), z1 = int(std::floor((b.max.z + reach) / tw));
        const bool inside = x0 >= tx0_ && x1 <= tx1_ && z0 >= tz0_ && z1 <= tz1_;
        // New ground outside the tiles there is room for, or higher or lower than the mesh
        // reaches: start again.
        if (!inside || b.min.y < minY_ || b.max.y > maxY_) {
            Reset(world);
            return;
        }
    }
    version_ = world.staticVersion();
    // The tiles it reaches go, to be built again when a query next comes near (a whole scene
    // leaving costs nothing, many changes to one tile build it once).
    for (const PhysicsWorld::Box& b : changed) {
        const int x0 = int(std::floor((b.min.x - reach) / tw)), x1 = int(std::floor((b.max.x + reach) / tw));
        const int z0 = int(std::floor((b.min.z - reach) / tw)), z1 = int(std::floor((b.max.z + reach) / tw));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (Built(x, z)) {
                    mesh_->removeTile(mesh_->getTileRefAt(x, z, 0), nullptr, nullptr);
                    Built(x, z) = 0;
                }
    }
}

void NavMesh::Reset(PhysicsWorld& world) {
    made_ = true;
    version_ = world.staticVersion();
    mesh_.reset();
    query_.reset();
    built_.clear();
    tx1_ = tx0_ - 1;
    // The bounds of everything there is to walk on.
    bool any = false;
    btVector3 lo, hi;
    world.ForEachFixedSolid([&](const btCollisionObject& o) {
        btVector3 a, b;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), a, b);
        if (!any) lo = a, hi = b;
        lo.setMin(a);
        hi.setMax(b);
        any = true;
    });
    if (!any) return;
    // Bigger tiles on bigger maps, so the tile count fits the polygon references.
    tileCells_ = 64;
    for (;;) {
        const float tw = TileWidth();
        tx0_ = int(std::floor(float(lo.x()) / tw));
        tx1_ = int(std::floor(float(hi.x()) / tw));
        tz0_ = int(std::floor(float(lo.z()) / tw));
        tz1_ = int(std::floor(float(hi.z()) / tw));
        if ((tx1_ - tx0_ + 1) * (tz1_ - tz0_ + 1) <= 1 << 12 || tileCells_ >= 1024) break;
        tileCells_ *= 2;
    }
    // Room above and below for what may be built later within reason.
    minY_ = float(lo.y()) - 10.0f;
    maxY_ = float(hi.y()) + 10.0f + shape_.height;

    const int tiles = (tx1_ - tx0_ + 1) * (tz1_ - tz0_ + 1);
    const int tileBits = std::max(1, int(std::ceil(std::log2(double(tiles)))));
    dtNavMeshParams params{};
    params.tileWidth = TileWidth();
    params.tileHeight = TileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << std::min(kRefBits - tileBits, 16);
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params)) || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        mesh_.reset();
        query_.reset();
        tx1_ = tx0_ - 1;
        return;
    }
    built_.assign(std::size_t(tiles), 0);
}

void NavMesh::BuildArea(float loX, float loZ, float hiX, float hiZ) {
    const float tw = TileWidth();
    BuildTiles(int(std::floor(loX / tw)), int(std::floor(loZ / tw)), int(std::floor(hiX / tw)), int(std::floor(hiZ / tw)));
}

void NavMesh::BuildCorridor(Vector3 from, Vector3 to, float margin) {
    const float tw = TileWidth();
    // Tiles whose centre lies within the margin (and half a tile's diagonal) of the segment.
    const float ax = from.x, az = from.z, dx = to.x - from.x, dz = to.z - from.z;
    const float length2 = dx * dx + dz * dz, reach = margin + tw * 0.7072f;
    BuildTiles(int(std::floor((std::min(from.x, to.x) - margin) / tw)), int(std::floor((std::min(from.z, to.z) - margin) / tw)),
               int(std::floor((std::max(from.x, to.x) + margin) / tw)), int(std::floor((std::max(from.z, to.z) + margin) / tw)),
               [&](int x, int z) {
                   const float cx = (float(x) + 0.5f) * tw, cz = (float(z) + 0.5f) * tw;
                   const float t = length2 > 0.0f ? std::clamp(((cx - ax) * dx + (cz - az) * dz) / length2, 0.0f, 1.0f) : 0.0f;
                   const float ex = ax + dx * t - cx, ez = az + dz * t - cz;
                   return ex * ex + ez * ez <= reach * reach;
               });
}

void NavMesh::BuildTiles(int x0, int z0, int x1, int z1, const std::function<bool(int, int)>& wanted) {
    if (!mesh_ || !world_) return;
    x0 = std::max(x0, tx0_);
    z0 = std::max(z0, tz0_);
    x1 = std::min(x1, tx1_);
    z1 = std::min(z1, tz1_);
    std::vector<std::pair<int, int>> todo;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!Built(x, z) && (!wanted || wanted(x, z))) todo.push_back({x, z});
    if (todo.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    const float tw = TileWidth(), reach = float(borderCells_) * cs_;
    Geometry geometry;
    geometry.Gather(*world_, float(x0) * tw - reach, float(z0) * tw - reach, float(x1 + 1) * tw + reach,
                    float(z1 + 1) * tw + reach);
    const int across = x1 - x0 + 1;
    std::vector<std::vector<int>> perTile(std::size_t(across * (z1 - z0 + 1)));
    for (std::size_t i = 0; i < geometry.count(); ++i) {
        const float* b = &geometry.box[4 * i];
        const int bx0 = std::max(x0, int(std::floor((b[0] - reach) / tw))), bx1 = std::min(x1, int(std::floor((b[2] + reach) / tw)));
        const int bz0 = std::max(z0, int(std::floor((b[1] - reach) / tw))), bz1 = std::min(z1, int(std::floor((b[3] + reach) / tw)));
        for (int z = bz0; z <= bz1; ++z)
            for (int x = bx0; x <= bx1; ++x) perTile[std::size_t((z - z0) * across + (x - x0))].push_back(int(i));
    }
    for (auto [x, z] : todo) {
        BuildTile(geometry, perTile[std::size_t((z - z0) * across + (x - x0))], x, z);
        Built(x, z) = 1;
    }
    buildSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NavMesh::BuildTile(const Geometry& geometry, const std::vector<int>& triangles, int tx, int tz) {
    mesh_->removeTile(mesh_->getTileRefAt(tx, tz, 0), nullptr, nullptr);
    ++tilesBuilt_;
    if (triangles.empty()) return;

    rcConfig cfg{};
    cfg.cs = cs_;
    cfg.ch = ch_;
    cfg.walkableSlopeAngle = shape_.slope;
    cfg.walkableHeight = int(std::ceil(shape_.height / ch_ - 1e-3f));
    cfg.walkableClimb = int(std::floor(shape_.climb / ch_ + 1e-3f));
    cfg.walkableRadius = int(std::ceil(shape_.radius / cs_ - 1e-3f));
    cfg.maxEdgeLen = int(12.0f / cs_);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = tileCells_;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.height = tileCells_ + 2 * borderCells_;
    const float tw = TileWidth();
    cfg.bmin[0] = float(tx) * tw - float(borderCells_) * cs_;
    cfg.bmin[1] = minY_;
    cfg.bmin[2] = float(tz) * tw - float(borderCells_) * cs_;
    cfg.bmax[0] = float(tx + 1) * tw + float(borderCells_) * cs_;
    cfg.bmax[1] = maxY_;
    cfg.bmax[2] = float(tz + 1) * tw + float(borderCells_) * cs_;

    // The tile's triangles, indexed into the shared vertices.
    std::vector<int> tris;
    tris.reserve(triangles.size() * 3);
    for (int t : triangles) tris.insert(tris.end(), &geometry.tris[std::size_t(t) * 3], &geometry.tris[std::size_t(t) * 3 + 3]);
    const int nt = int(triangles.size()), nv = int(geometry.verts.size() / 3);
    std::vector<unsigned char> areas(std::size_t(nt), 0);

    rcContext ctx(false);
    struct Parts {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* contours = rcAllocContourSet();
        rcPolyMesh* poly = rcAllocPolyMesh();
        ~Parts() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(contours);
            rcFreePolyMesh(poly);
        }
    } p;
    if (!p.solid || !p.chf || !p.contours || !p.poly) return;
    if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), nv, tris.data(), areas.data(), nt, *p.solid, cfg.walkableClimb))
        return;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    // No ledge filter: erosion keeps the body off drops as it keeps it off walls.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf)) return;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return;
    // Monotone regions: a little more polygons than watershed ones, built in a fraction of the
    // time (no distance field).
    if (!rcBuildRegionsMonotone(&ctx, *p.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return;
    if (!rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours)) return;
    if (p.contours->nconts == 0) return;
    if (!rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) return;
    if (p.poly->npolys == 0 || p.poly->npolys > mesh_->getParams()->maxPolys) return;
    for (int i = 0; i < p.poly->npolys; ++i) p.poly->flags[i] = p.poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    // No detail mesh: agents take their height from the ground under them, so the polygons'
    // own heights are enough.
    params.walkableHeight = shape_.height;
    params.walkableRadius = shape_.radius;
    params.walkableClimb = shape_.climb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, p.poly->bmin);
    rcVcopy(params.bmax, p.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return;
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
}

bool NavMesh::Nearest(Vector3 p, float reach, float up, Vector3& out) {
    BuildArea(p.x - reach, p.z - reach, p.x + reach, p.z + reach);
    if (!query_) return false;
    const float centre[3] = {p.x, p.y, p.z};
    const float extents[3] = {reach, up, reach};
    dtPolyRef ref = 0;
    float point[3];
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, filter_.get(), &ref, point)) || !ref) return false;
    out = {point[0], point[1], point[2]};
    return true;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached) {
    corners.clear();
    reached = false;
    // The tiles round both ends and between them, with room to go round what is in the way.
    // A path that falls short looks again over a wider area.
    const float margin = kPathMargin + 0.1f * Vector3::Distance(from, to);
    for (float wider : {1.0f, 4.0f, 16.0f}) {
        BuildCorridor(from, to, margin * wider);
        if (!FindPathOnBuilt(from, to, corners, reached)) return false;
        if (reached) break;
    }
    return true;
}

bool NavMesh::FindPathOnBuilt(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached) {
    corners.clear();
    reached = false;
    if (!query_) return false;
    // The start may be a little off the mesh (a body against a wall); the end anywhere near.
    const float startCentre[3] = {from.x, from.y, from.z};
    const float startExtents[3] = {std::max(2.0f * shape_.radius, 1.0f), 2.0f, std::max(2.0f * shape_.radius, 1.0f)};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(startCentre, startExtents, filter_.get(), &startRef, start)) || !startRef)
        return false;
    const float endCentre[3] = {to.x, to.y, to.z};
    for (float reach : {2.0f, 8.0f, 32.0f}) {
        const float extents[3] = {reach, std::max(reach, 4.0f), reach};
        if (dtStatusSucceed(query_->findNearestPoly(endCentre, extents, filter_.get(), &endRef, end)) && endRef) break;
        endRef = 0;
    }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (!endRef) {
        // Nothing walkable anywhere near the destination: stay where one stands.
        polys[0] = startRef;
        count = 1;
        rcVcopy(end, start);
    } else {
        const dtStatus status = query_->findPath(startRef, endRef, start, end, filter_.get(), polys.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0) return false;
        if (polys[std::size_t(count - 1)] != endRef) {
            // Partial: the reachable point nearest the destination on the last polygon.
            query_->closestPointOnPoly(polys[std::size_t(count - 1)], endCentre, end, nullptr);
        } else {
            const float dx = end[0] - to.x, dz = end[2] - to.z;
            reached = dx * dx + dz * dz < 1e-4f;
        }
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), count, straight, flags, refs, &n, kMaxCorners)) ||
        n == 0)
        return false;
    // The agent first steps onto the mesh when it stands off it.
    const float offX = start[0] - from.x, offZ = start[2] - from.z;
    if (offX * offX + offZ * offZ > 1e-6f) corners.push_back({start[0], start[1], start[2]});
    for (int i = 1; i < n; ++i) corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    if (corners.empty()) corners.push_back({end[0], end[1], end[2]});
    return true;
}

Vector3 NavMesh::Slide(Vector3 from, Vector3 to) {
    const float reach = std::max(2.0f * shape_.radius, 1.0f);
    BuildArea(std::min(from.x, to.x) - reach, std::min(from.z, to.z) - reach, std::max(from.x, to.x) + reach,
              std::max(from.z, to.z) + reach);
    if (!query_) return from;
    const float centre[3] = {from.x, from.y, from.z};
    const float extents[3] = {std::max(2.0f * shape_.radius, 1.0f), 2.0f, std::max(2.0f * shape_.radius, 1.0f)};
    dtPolyRef ref = 0;
    float start[3];
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, filter_.get(), &ref, start)) || !ref) return from;
    const float target[3] = {to.x, to.y, to.z};
    float result[3];
    dtPolyRef visited[16];
    int n = 0;
    if (dtStatusFailed(query_->moveAlongSurface(ref, start, target, filter_.get(), result, visited, &n, 16))) return from;
    return {result[0], to.y, result[2]};
}

}  // namespace engine
