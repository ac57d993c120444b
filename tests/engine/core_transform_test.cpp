// The transform tree: local and world placement, reparenting, paths and sibling order.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "math_expect.h"

using namespace engine;
using namespace coretest;

namespace {

// Builds small trees with Node, changes them and compares world placement with values worked out
// by hand, or sibling order with lists of names. A world value is the local one taken through each
// ancestor in turn: scaled, turned, then moved. World setters go the other way and store a local
// value. World values are cached, so several tests read one, change something above it and read it
// again.
class TransformTest : public CoreTest {
protected:
    static Transform* Node(const std::string& name, Transform* parent, Vector3 pos, Vector3 euler = {},
                           Vector3 scale = Vector3::one) {
        // A node without a parent becomes a root of the active scene. The values set below are
        // local ones, so under a parent pos is not the world position.
        Transform* t = Make(name, parent ? parent->gameObject : nullptr)->transform();
        t->SetLocalPosition(pos);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(scale);
        return t;
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (const Transform* t : list) out.push_back(t->gameObject->name);
        return out;
    }
    // Scene roots are held as game objects and children as transforms, hence the two overloads.
    static std::vector<std::string> Names(const std::vector<GameObject*>& list) {
        std::vector<std::string> out;
        for (const GameObject* go : list) out.push_back(go->name);
        return out;
    }
};

TEST_F(TransformTest, WorldPlacementUnderARotatedScaledParent) {
    // A quarter turn about y takes +z to +x and +x to -z.
    Transform* p = Node("P", nullptr, {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    Transform* c = Node("C", p, {0, 0, 1}, {0, 90, 0}, {1, 3, 1});
    Transform* g = Node("G", c, {0, 0, 1});
    Transform* side = Node("Side", p, {1, 0, 0});

    // Side: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and moves by (1, 2, 3) to (1, 2,
    // 1).
    EXPECT_VEC3_NEAR(side->position(), Vector3(1, 2, 1), 1e-5f);
    EXPECT_VEC3_NEAR(c->position(), Vector3(3, 2, 3), 1e-5f);
    EXPECT_SAME_ROTATION(c->rotation(), Quaternion::Euler(0, 180, 0));
    EXPECT_VEC3_NEAR(c->lossyScale(), Vector3(2, 6, 2), 1e-5f);
    // G goes through two parents: (0, 0, 1) keeps its length in C and turns to (1, 0, 0), then P
    // doubles it and turns it to (0, 0, -2). Added to C at (3, 2, 3), that gives (3, 2, 1).
    EXPECT_VEC3_NEAR(g->position(), Vector3(3, 2, 1), 1e-5f);
    EXPECT_VEC3_NEAR(c->forward(), Vector3::back, 1e-5f);
    // A direction is turned but not scaled, so it keeps length 1. A vector takes the parent's
    // scale of 2 as well.
    EXPECT_VEC3_NEAR(p->TransformDirection(Vector3::forward), Vector3::right, 1e-5f);
    EXPECT_VEC3_NEAR(p->TransformVector(Vector3::forward), Vector3(2, 0, 0), 1e-5f);

    // Unequal scale shows the order of the steps. (1, 0, 0) is stretched to (2, 0, 0) and then
    // turned to (0, 0, -2); turning first would leave it at length 1, as the stretch acts on x
    // alone.
    Transform* stretched = Node("S", nullptr, {}, {0, 90, 0}, {2, 1, 1});
    EXPECT_VEC3_NEAR(Node("S1", stretched, {1, 0, 0})->position(), Vector3(0, 0, -2), 1e-5f);
    EXPECT_VEC3_NEAR(Node("S2", stretched, {0, 0, 1})->position(), Vector3(1, 0, 0), 1e-5f);
}

TEST_F(TransformTest, SettingWorldValuesRoundTripsUnderAnyParent) {
    struct Case {
        const char* parent;
        Vector3 pos, euler, scale;
    };
    // The parents go from no change at all to a mirrored one with unequal scale, where a negative
    // x factor has to be undone as well.
    const Case cases[] = {
        {"plain", {}, {}, {1, 1, 1}},
        {"moved", {5, -1, 2}, {}, {1, 1, 1}},
        {"turned", {0, 0, 0}, {30, 60, 10}, {1, 1, 1}},
        {"scaled", {1, 1, 1}, {}, {3, 3, 3}},
        {"turned and stretched", {-2, 4, 1}, {0, 45, 0}, {2, 0.5f, 4}},
        {"mirrored", {0, 1, 0}, {10, 0, 80}, {-1, 2, 1}},
    };
    const Vector3 target(3, -2, 7);
    const Quaternion targetRot = Quaternion::Euler(15, 200, -30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        World::Reset();
        // The root has its own offset, turn and scale, so the setters must undo two levels and not
        // just the direct parent.
        Transform* root = Node("Root", nullptr, {1, 0, -1}, {0, 20, 0}, {1.5f, 1.5f, 1.5f});
        Transform* parent = Node("Parent", root, c.pos, c.euler, c.scale);
        Transform* child = Node("Child", parent, {0.5f, 0.5f, 0.5f});

        child->SetPosition(target);
        EXPECT_VEC3_NEAR(child->position(), target, 1e-4f);
        // The stored local position is checked in both directions: taken out through the parent it
        // must give the target, and the target taken in must give it back.
        EXPECT_VEC3_NEAR(parent->TransformPoint(child->localPosition()), target, 1e-4f);
        EXPECT_VEC3_NEAR(parent->InverseTransformPoint(target), child->localPosition(), 1e-4f);
        child->SetRotation(targetRot);
        EXPECT_SAME_ROTATION(child->rotation(), targetRot);
        EXPECT_VEC3_NEAR(child->position(), target, 1e-4f);  // turning does not move it
        const Vector3 v(1, 2, 3);
        // These two check that each pair of calls undoes itself, with the scale for vectors and
        // without it for directions.
        EXPECT_VEC3_NEAR(child->InverseTransformVector(child->TransformVector(v)), v, 1e-4f);
        EXPECT_VEC3_NEAR(child->InverseTransformDirection(child->TransformDirection(v)), v, 1e-4f);
    }
}

TEST_F(TransformTest, MovingAnAncestorMovesTheWorldPlacementBelowIt) {
    Transform* a = Node("A", nullptr, {0, 0, 0});
    Transform* b = Node("B", a, {1, 0, 0});
    Transform* c = Node("C", b, {1, 0, 0});
    // Each read below fills the cache again, so every change that follows has to drop the cached
    // values of the nodes beneath it, even two levels down.
    EXPECT_VEC3_NEAR(c->position(), Vector3(2, 0, 0), 1e-6f);  // now cached
    a->SetLocalPosition({0, 5, 0});
    EXPECT_VEC3_NEAR(c->position(), Vector3(2, 5, 0), 1e-6f);
    b->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // B stays at (1, 5, 0), and its quarter turn swings C's offset from (1, 0, 0) to (0, 0, -1).
    EXPECT_VEC3_NEAR(c->position(), Vector3(1, 5, -1), 1e-5f);
    a->SetLocalScale({2, 2, 2});
    // A's scale doubles the offsets below it but not A's own position: x and z grow from 1 and -1
    // to 2 and -2, while y stays 5.
    EXPECT_VEC3_NEAR(c->position(), Vector3(2, 5, -2), 1e-5f);
    EXPECT_VEC3_NEAR(c->lossyScale(), Vector3(2, 2, 2), 1e-6f);
    // Reparenting drops the cached values as well.
    c->SetParent(a, false);
    // C keeps its local (1, 0, 0), now directly under A: doubled to 2 in x and raised by 5.
    EXPECT_VEC3_NEAR(c->position(), Vector3(2, 5, 0), 1e-5f);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* holder = Node("Holder", nullptr, {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "worldPositionStays" : "keep local values");
        Transform* t = Node(stays ? "Stays" : "Local", nullptr, {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
        t->SetParent(holder, stays);
        EXPECT_EQ(t->parent(), holder);
        if (stays) {
            EXPECT_VEC3_NEAR(t->position(), Vector3(1, 2, 3), 1e-4f);
            EXPECT_SAME_ROTATION(t->rotation(), Quaternion::Euler(0, 30, 0));
            // The holder is twice the size, so keeping world size 1 means that the local scale has
            // become a half.
            EXPECT_VEC3_NEAR(t->lossyScale(), Vector3(1, 1, 1), 1e-5f);
        } else {
            // The tolerance is zero because the local values must be left untouched, not worked
            // out again.
            EXPECT_VEC3_NEAR(t->localPosition(), Vector3(1, 2, 3), 0.0f);
            // (1, 2, 3) doubles to (2, 4, 6), turns to (6, 4, -2) and moves to (16, 4, -2). The 30
            // degree turn adds to the holder's 90.
            EXPECT_VEC3_NEAR(t->position(), holder->TransformPoint({1, 2, 3}), 1e-4f);
            EXPECT_SAME_ROTATION(t->rotation(), Quaternion::Euler(0, 120, 0));
        }
        const Vector3 world = t->position();
        t->SetParent(nullptr, true);
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_VEC3_NEAR(t->position(), world, 1e-4f);
        // With no parent left, the object is a root of the active scene again.
        EXPECT_EQ(t->gameObject->scene(), World::Get().activeScene());
    }
}

TEST_F(TransformTest, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    Transform* a = Node("A", nullptr, {});
    Transform* b = Node("B", a, {});
    Transform* c = Node("C", b, {});
    // A loop would leave root() without a top to reach, so the call is refused, logged, and the
    // tree stays as it was.
    a->SetParent(c);
    EXPECT_TRUE(Log::Contains("Cannot make A a child of its own descendant C"));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->root(), a);
    // An object is refused as its own parent too.
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));
}

TEST_F(TransformTest, FindFollowsPathsOfChildNames) {
    Transform* canvas = Node("Canvas", nullptr, {});
    Transform* panel = Node("Panel", canvas, {});
    Transform* resume = Node("Resume", panel, {});
    Node("Quit", panel, {})->gameObject->SetActive(false);
    struct Case {
        const char* path;
        const char* found;  // nullptr: nothing
    };
    // Each part of a path names a direct child of the node before it. Resume alone is not found
    // because it lies one level below Panel.
    const Case cases[] = {
        {"Panel", "Panel"}, {"Panel/Resume", "Resume"}, {"Panel/Quit", "Quit"},  // inactive ones too
        {"Resume", nullptr}, {"Panel/Nope", nullptr}, {"Nope/Resume", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Transform* t = canvas->Find(c.path);
        EXPECT_EQ(t ? t->gameObject->name : "(nothing)", c.found ? c.found : "(nothing)");
    }
    EXPECT_EQ(resume->gameObject->path(), "Canvas/Panel/Resume");
}

TEST_F(TransformTest, SiblingOrderOfChildren) {
    Transform* p = Node("P", nullptr, {});
    Transform* a = Node("A", p, {});
    Transform* b = Node("B", p, {});
    Transform* c = Node("C", p, {});
    using Order = std::vector<std::string>;
    EXPECT_EQ(Names(p->children()), (Order{"A", "B", "C"}));
    c->SetSiblingIndex(0);
    EXPECT_EQ(Names(p->children()), (Order{"C", "A", "B"}));
    a->SetAsLastSibling();
    EXPECT_EQ(Names(p->children()), (Order{"C", "B", "A"}));
    b->SetAsFirstSibling();
    EXPECT_EQ(Names(p->children()), (Order{"B", "C", "A"}));
    // An index past the end puts the child last. The move takes B out first, so C and A each shift
    // down by one.
    b->SetSiblingIndex(99);
    EXPECT_EQ(Names(p->children()), (Order{"C", "A", "B"}));
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(p->GetChild(2), b);
    EXPECT_EQ(p->childCount(), 3);

    // Three children have the indices 0 to 2. Asking for 3 gives null and a log line.
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_TRUE(Log::Contains("Transform child out of bounds: 3 of P"));

    // A new child goes last; one that leaves closes the gap.
    Transform* d = Node("D", nullptr, {});
    // D joins at the end, giving C, A, B, D; when A leaves, B and D move up.
    d->SetParent(p);
    a->SetParent(nullptr);
    EXPECT_EQ(Names(p->children()), (Order{"C", "B", "D"}));
}

TEST_F(TransformTest, SiblingOrderOfSceneRoots) {
    Transform* a = Node("A", nullptr, {});
    Node("B", nullptr, {});
    Transform* c = Node("C", nullptr, {});
    Scene* scene = World::Get().activeScene();
    using Order = std::vector<std::string>;
    EXPECT_EQ(Names(scene->roots), (Order{"A", "B", "C"}));
    // Without a parent, the sibling calls work on the root list of the scene: A, B, C becomes C,
    // A, B and then C, B, A.
    c->SetAsFirstSibling();
    a->SetAsLastSibling();
    EXPECT_EQ(Names(scene->roots), (Order{"C", "B", "A"}));
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

TEST_F(TransformTest, DetachChildrenKeepsTheirWorldPlacement) {
    Transform* p = Node("P", nullptr, {5, 0, 0}, {0, 90, 0});
    Transform* a = Node("A", p, {0, 0, 1});
    Node("B", p, {1, 0, 0});
    p->DetachChildren();
    EXPECT_EQ(p->childCount(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    // The child sat one unit along P's forward, which is world +x, so it stays at 5 + 1 = 6 once
    // it is a root. P, A and B make the three roots.
    EXPECT_VEC3_NEAR(a->position(), Vector3(6, 0, 0), 1e-5f);
    EXPECT_EQ(World::Get().activeScene()->roots.size(), 3u);
}

TEST_F(TransformTest, AChildFollowsItsNewParentIntoItsScene) {
    World& w = World::Get();
    Transform* kept = Node("Kept", nullptr, {});
    Object::DontDestroyOnLoad(kept->gameObject);
    Transform* child = Node("Child", nullptr, {});
    Transform* grandchild = Node("Grandchild", child, {});
    // The move takes the whole subtree along, so the grandchild changes scene too, and the active
    // scene keeps no root.
    child->SetParent(kept);
    EXPECT_EQ(child->gameObject->scene(), w.dontDestroyScene());
    EXPECT_EQ(grandchild->gameObject->scene(), w.dontDestroyScene());
    EXPECT_TRUE(w.activeScene()->roots.empty());
}

TEST_F(TransformTest, TranslateAndRotateInLocalOrWorldAxes) {
    Transform* p = Node("P", nullptr, {}, {0, 90, 0});
    Transform* t = Node("T", p, {});
    t->Translate(Vector3::forward);  // along its own forward, which is world +x
    EXPECT_VEC3_NEAR(t->position(), Vector3(1, 0, 0), 1e-5f);
    // World forward is +z whatever way the node or its parent faces, so this adds to z where the
    // first move added to x.
    t->Translate(Vector3::forward, Space::World);
    EXPECT_VEC3_NEAR(t->position(), Vector3(1, 0, 1), 1e-5f);

    t->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    t->Rotate({0, 0, 90}, Space::Self);
    // A turn about the node's own axes is multiplied on the right of its rotation; the other order
    // would give a different result.
    EXPECT_SAME_ROTATION(t->localRotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90));
    t->SetRotation(Quaternion::identity);
    t->Rotate({0, 45, 0}, Space::World);
    EXPECT_SAME_ROTATION(t->rotation(), Quaternion::Euler(0, 45, 0));
    // The argument is a point in the world. The node stands at (1, 0, 1), so a point at (1, 0, 10)
    // lies straight along +z; read as a direction it would lean towards x.
    t->LookAt(Vector3(1, 0, 10));
    EXPECT_VEC3_NEAR(t->forward(), Vector3::forward, 1e-5f);
}

}  // namespace
