/*
 * Checks the questions game code can put to physics: point and circle overlaps, rays in 2D and 3D,
 * and the 3D box overlap calls, plus the triangulation behind polygon shapes. Most queries run
 * without any step after the objects were built or changed, which proves that they use the current
 * transform, fields and enabled state rather than the poses of the last step. The 3D enter test is
 * the one that needs steps, since its calls are made from there.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics3D.h"

using namespace platform;
using namespace physics_test;

namespace {

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapPointFindsTheFrontMostColliderAtItsCurrentPose) {
    // The smaller z is in front, so the order from the front is Hidden at -2, Front at -1 and Back
    // at 5.
    GameObject* back = Make("Back", {0, 0}, 5);
    Box(back, {4, 4}, false);
    GameObject* front = Make("Front", {0, 0}, -1);
    Box(front, {1, 1}, true); // triggers are hit too: touch zones are triggers
    GameObject* hidden = Make("Hidden", {0, 0}, -2);
    hidden->layer = 5;
    Circle(hidden, 1, false);

    // The mask clears bit 5, Hidden's layer, so the next collider behind it wins. Without a mask,
    // Hidden itself is returned.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, ~(1 << 5)), front->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), hidden->GetComponent<Collider2D>());
    // Front reaches 0.5 from the origin and Hidden's circle 1, so only Back, with a half size of
    // 2, covers this point.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), back->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);

    front->transform().SetPosition({3, 0, -1}); // no physics step in between: tweened buttons
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), front->GetComponent<Collider2D>());
    // The half size shrinks from 0.5 to 0.05, so Front now ends at 3.05 and no longer covers 3.2.
    front->transform().SetLocalScale({0.1f, 0.1f, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0}), nullptr) << "scale applies";
    hidden->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back->GetComponent<Collider2D>());
    std::vector<Collider2D*> all;
    Physics2D::OverlapPointAll({3, 0}, all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(QueryTest, ShapesFollowOffsetRotationAndConcaveOutlines) {
    GameObject* l = Make("L", {10, 0});
    auto* poly = Add<PolygonCollider2D>(l);
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // an L, counter-clockwise
    EXPECT_TRUE(poly->OverlapPoint({10.5f, 1.5f}));
    // With the object at (10, 0) this is local (1.5, 1.5), inside the bounding square but outside
    // the L.
    EXPECT_FALSE(poly->OverlapPoint({11.5f, 1.5f})) << "the notch of a concave outline is empty";
    // The points are changed in place with no call to announce it, and the next query must already
    // see the new order.
    std::reverse(poly->points.begin(), poly->points.end());
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0.5f}), poly) << "either winding";
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 1.5f}), nullptr);

    GameObject* bar = Make("Bar", {0, 0});
    BoxCollider2D* box = Box(bar, {4, 0.5f}, false);
    box->offset = {2, 0};
    EXPECT_NE(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
    // The offset turns with the object: the bar covered x from 0 to 4 and now covers y from 0 to
    // 4, with x between -0.25 and 0.25.
    bar->transform().SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3.5f}), box);
    Bounds2D b = box->bounds();
    EXPECT_NEAR(b.size().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    // From x = 0.6 the gap to the bar's edge is 0.35, within the radius of 0.4; from 0.8 it is
    // 0.55.
    EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 2}, 0.4f), box);
    EXPECT_EQ(Physics2D::OverlapCircle({0.8f, 2}, 0.4f), nullptr);
}

TEST_F(QueryTest, RaycastReturnsTheNearestColliderItEnters) {
    GameObject* far = Make("Far", {5, 0});
    Box(far, {1, 1}, false);
    GameObject* near = Make("Near", {2, 0});
    Circle(near, 0.5f, true);
    GameObject* around = Make("Around", {0, 0});
    Circle(around, 0.5f, false);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->GetComponent<Collider2D>()) << "the one around the origin is not entered";
    // Near's circle begins at 2 - 0.5 = 1.5. It is a trigger, and rays report those as well. A
    // limit of 1.0 below ends before it.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    near->layer = 2;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, ~(1 << 2)).collider, far->GetComponent<Collider2D>());
    // A zero direction gives no hit, not even on the collider around the origin.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(QueryTest, RayCast3DReturnsTheNearestBoxAlongTheRay) {
    GameObject* zone = Make("Zone", {0, 0}, 0);
    auto* box = Add<BoxCollider3D>(zone);
    box->size = {2, 2, 1};
    box->isTrigger = true;
    GameObject* dialog = Make("Dialog", {0, 0}, -2);
    auto* front = Add<BoxCollider3D>(dialog);
    front->size = {1, 1, 1};
    Ray ray{{0.2f, 0.2f, -10}, {0, 0, 2}}; // any length of direction
    RaycastHit3D hit = Physics3D::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, front);
    EXPECT_EQ(hit.gameObject, dialog);
    // Dialog's near face is at z = -2 - 0.5 = -2.5, which is 7.5 from the start at -10. The
    // distance is in world units although the direction has length 2.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, -2.5f, 1e-4f);
    EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
    EXPECT_FALSE(Physics3D::Raycast(ray, 7.0f)) << "beyond maxDistance";

    front->SetEnabled(false);
    EXPECT_EQ(Physics3D::Raycast({{0.9f, 0.9f, -10}, {0, 0, 1}}).collider, box);
    // Zone's half width drops from 1 to 0.5, so the ray at 0.9 now passes beside it.
    zone->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(Physics3D::Raycast({{0.9f, 0.9f, -10}, {0, 0, 1}})) << "scale applies";
    EXPECT_FALSE(Physics3D::Raycast({{0, 0, 0}, {0, 0, 1}})) << "a ray from inside a box misses it";
}

TEST_F(QueryTest, BoxesIn3DReportEnterOnceWhenTheyBeginToOverlap) {
    GameObject* mover = Make("Mover", {-3, 0});
    Add<BoxCollider3D>(mover);
    AddProbe(mover, "mover");
    GameObject* zone = Make("Zone", {0, 0});
    Add<BoxCollider3D>(zone)->isTrigger = true;
    AddProbe(zone, "zone");
    GameObject* wall = Make("Wall", {0.5f, 0});
    Add<BoxCollider3D>(wall);
    AddProbe(wall, "wall");
    Calls().clear();
    Steps(1);
    // Zone and Wall overlap from the start. One trigger in the pair is enough to make it a trigger
    // call on both sides.
    EXPECT_EQ(Calls(), (Strings{"zone.TriggerEnter3D Wall", "wall.TriggerEnter3D Zone"}));
    Calls().clear();
    mover->transform().SetPosition({0, 0, 0});
    Steps(3);
    // Mover meets a trigger and a solid box at once, giving one trigger pair and one collision
    // pair. Zone and Wall still overlap and add nothing.
    EXPECT_EQ(Calls(), (Strings{"mover.TriggerEnter3D Zone", "zone.TriggerEnter3D Mover",
                                "mover.CollisionEnter3D Wall", "wall.CollisionEnter3D Mover"}))
        << "once, not every step";
    Calls().clear();
    mover->transform().SetPosition({-3, 0, 0});
    Steps(1);
    mover->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Calls().size(), 4u) << "a new overlap enters again";
}

TEST_F(QueryTest, PolygonTriangulationCoversTheOutlineExactly) {
    // A comb: a concave outline with three teeth.
    std::vector<b2Vec2> comb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<int> tris;
    TriangulatePolygon(comb, tris);
    // An outline of n points splits into n - 2 triangles, here 10 with 30 indices.
    ASSERT_EQ(tris.size(), (comb.size() - 2) * 3);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        b2Vec2 a = comb[size_t(tris[i])], b = comb[size_t(tris[i + 1])], c = comb[size_t(tris[i + 2])];
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // The cross product is twice the signed area. Demanding more than zero rules out flat
        // triangles as well as clockwise ones.
        EXPECT_GT(cross, 0) << "every triangle counter-clockwise";
        area += cross * 0.5f;
    }
    // The base of 5 x 1 and three teeth of 1 x 1 add up to 8.
    EXPECT_NEAR(area, 8.0f, 1e-4f);
    ColliderShape tiny;
    EXPECT_TRUE(tiny.AddPolygon({{0, 0}, {0.001f, 0}, {0, 0.001f}}));
    b2AABB box = tiny.ComputeAABB(b2Transform(b2Vec2(0, 0), b2Rot(0)), false);
    EXPECT_LT(box.upperBound.x, 0.01f) << "a tiny outline stays tiny, not Box2D's 1 x 1 fallback";
    EXPECT_FALSE(tiny.AddPolygon({{0, 0}, {1, 1}, {2, 2}})) << "no area";
}

} // namespace
