/*
 * Turns collider fields into Bullet shapes and answers box and ray questions about one collider.
 * Enabling a collider or changing its fields only queues work with PhysicsWorld, while disabling
 * takes it out through Leave. Because of that queue, bounds and Raycast call Flush before they
 * read shape_. The CreateShape overrides bake the transform's scale into the shape and hand back a
 * heap object along with its scaled centre offset.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"
#include "engine/reflect/Register.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

LS_REGISTER(Collider)
void Collider::Reflect(TypeBuilder<Collider>& t) { t.LS_FIELD(isTrigger); }

LS_REGISTER(BoxCollider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.LS_FIELD(center).LS_FIELD(size);
}

LS_REGISTER(SphereCollider)
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.LS_FIELD(center).LS_FIELD(radius);
}

LS_REGISTER(CapsuleCollider)
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.LS_FIELD(center)
        .LS_FIELD(radius)
        .LS_FIELD(height)
        .LS_FIELD(direction);
}

LS_REGISTER(MeshCollider)
void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) { t.LS_FIELD(mesh); }

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet keeps a margin inside boxes; small boxes need a smaller one to keep their shape.
void FitMargin(btCollisionShape* s, const btVector3& half) {
    // The margin is a tenth of the thinnest half extent, held between 0.0005 and 0.04: a half
    // extent of 0.1 gives 0.01, and from 0.4 up it stays 0.04. Bullet takes the margin out of the
    // box's inside, so the outer size does not change.
    const float smallest = float(std::min({half.x(), half.y(), half.z()}));
    s->setMargin(std::min(0.04f, std::max(smallest * 0.1f, 0.0005f)));
}

}  // namespace

Collider::~Collider() {
    // Normally gone already through OnDisable; a collider deleted while live still leaves.
    if (object_ || kind_ == Kind::BodyPart || queued_) PhysicsWorld::Get().Leave(this);
    else if (kind_ != Kind::BodyPart) delete shape_;
}

void Collider::OnEnable() { PhysicsWorld::Get().Queue(this); }

void Collider::OnDisable() { PhysicsWorld::Get().Leave(this); }

// A body part's shape is a piece of its body's shape, so the body is queued in its place. A
// disabled collider is skipped, since OnEnable queues it later.
void Collider::ShapeChanged() {
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    if (kind_ == Kind::BodyPart) w.Queue(body_);
    else w.Queue(this);
}

// The search starts at the collider's own object and walks up. A disabled or inactive body is
// passed over, so an active one further up can still be found.
Rigidbody* Collider::attachedRigidbody() const {
    if (kind_ == Kind::BodyPart) return body_;
    for (const Transform* t = transform; t; t = t->parent())
        if (Rigidbody* rb = t->gameObject->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld::Get().Flush();
    if (!shape_) return {};
    btVector3 lo, hi;
    shape_->getAabb(PhysicsWorld::ShapeTransform(this), lo, hi);
    return Bounds::MinMax(FromBt(lo), FromBt(hi));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld::Get().Flush();
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!shape_ || !(maxDistance > 0.0f)) return false;
    // The cap keeps the end point finite when the caller passes infinity.
    const float length = std::min(maxDistance, Physics::kMaxRayLength);
    const Vector3 end = ray.GetPoint(length);
    QueryFilter all;
    NearestRay cb(all);
    cb.m_rayFromWorld = ToBt(ray.origin);
    cb.m_rayToWorld = ToBt(end);
    // The probe is a stack object that is never added to a world, and it borrows shape_ without
    // owning it.
    btCollisionObject probe;  // the shape where it is now, alone
    probe.setCollisionShape(shape_);
    probe.setWorldTransform(PhysicsWorld::ShapeTransform(this));
    probe.setUserPointer(const_cast<Collider*>(this));
    probe.setUserIndex(1);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), cb.m_rayFromWorld),
                                    btTransform(btQuaternion::getIdentity(), cb.m_rayToWorld), &probe, shape_,
                                    probe.getWorldTransform(), cb);
    // On a miss `hit` keeps whatever the caller had in it.
    if (!cb.collider) return false;
    hit = cb.Hit(ray.origin, length);
    return true;
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    // Abs lets a mirrored object work: size 1, 1, 1 under scale 2, -4, 1 gives half extents 1, 2,
    // 0.5. The offset above keeps the sign, so the centre is mirrored too.
    const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    const btVector3 h(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f));
    auto* s = new btBoxShape(h);
    FitMargin(s, h);
    return s;
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    const Vector3 a = Abs(scale);
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale 1, 2, 3 becomes
    // 1.5.
    return new btSphereShape(std::max(std::fabs(radius) * std::max({a.x, a.y, a.z}), 1e-4f));
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    const Vector3 a = Abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
    const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    const float r = std::max(std::fabs(radius) * across, 1e-4f);
    // Bullet wants the length between the cap centres, not end to end. Radius 0.5 and height 2
    // along y under scale 1, 2, 3 give r = 1.5 and a segment of 4 - 3 = 1. A height below the
    // diameter gives 0, which is a sphere.
    const float segment = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    if (axis == 0) return new btCapsuleShapeX(r, segment);
    if (axis == 2) return new btCapsuleShapeZ(r, segment);
    return new btCapsuleShape(r, segment);
}

// `array` points into both vectors, so they must not be resized once it is filled.
struct MeshCollider::Triangles {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshCollider::~MeshCollider() {
    // The base destructor frees the shape, which points into the triangles: free it first.
    if (object_ || kind_ == Kind::BodyPart || queued_) PhysicsWorld::Get().Leave(this);
    delete shape_;
    // Makes the delete in the base destructor harmless.
    shape_ = nullptr;
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::zero;
    // A built-in mesh found by name wins; otherwise the MeshFilter's mesh is used.
    const Mesh* m = mesh.empty() ? nullptr : Mesh::Builtin(mesh);
    if (!m)
        if (auto* filter = gameObject->GetComponent<MeshFilter>()) m = filter->sharedMesh();
    if (!m || m->triangles.size() < 3) return nullptr;
    // Held on the heap so the addresses given to Bullet stay valid when ownership moves to
    // triangles_.
    auto tri = std::make_unique<Triangles>();
    tri->vertices.reserve(m->vertices.size());
    for (const Vector3& v : m->vertices) tri->vertices.push_back(ToBt(Vector3::Scale(v, scale)));
    tri->indices.assign(m->triangles.begin(), m->triangles.end());
    btIndexedMesh part;
    // Whole triangles only: 7 indices make 2.
    part.m_numTriangles = int(tri->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tri->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(tri->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(tri->vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_vertexType = PHY_FLOAT;
    part.m_indexType = PHY_INTEGER;
    tri->array = std::make_unique<btTriangleIndexVertexArray>();
    tri->array->addIndexedMesh(part, PHY_INTEGER);
    auto* s = new btBvhTriangleMeshShape(tri->array.get(), true);
    s->setMargin(0.0f);
    // Each rebuild frees the old shape before making a new one, so one set of triangles is live.
    triangles_ = std::move(tri);
    return s;
}

}  // namespace engine
