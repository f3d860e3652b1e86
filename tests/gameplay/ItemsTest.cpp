// Pick-ups: collection range, delayed functions and the lifetime they extend, the inventory's fill
// and use (full, empty and out-of-range slots, a collector that is gone), the periodic spawner's
// order and area, and the magnet's pull.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "EngineFixture.h"
#include "generated/RegisterFolders.h"
#include "gameplay/ZARInventory.h"
#include "gameplay/ZARItem.h"
#include "gameplay/ZARMagnet.h"
#include "gameplay/ZARSpawnItems.h"
#include "platform/AssetSource.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationClips.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

using namespace platform;
using namespace ZAR;

namespace items_test {

// The game controller's and the ship's side of the items' messages.
class Receiver : public Component {
    NR_COMPONENT(Receiver, Component)
public:
    std::vector<int> scores;
    std::vector<float> health;
    std::vector<float> times; // game time of each ChangeHealth
    void AddScore(int v) { scores.push_back(v); }
    void ChangeHealth(float v) {
        health.push_back(v);
        times.push_back(static_cast<float>(Time::time()));
    }
    int Total() const {
        int t = 0;
        for (int s : scores) t += s;
        return t;
    }
};
void Receiver::Reflect(TypeBuilder<Receiver>& b) {
    b.Message<&Receiver::AddScore>("AddScore").Message<&Receiver::ChangeHealth>("ChangeHealth");
}

} // namespace items_test

namespace {

using items_test::Receiver;

// Sets up an engine with in-memory templates, a controller that receives score and a ship at the
// origin that receives health. The ship is held by ObjectRef because some tests destroy it.
class ItemsTest : public testing_support::EngineTest {
protected:
    ItemsTest() {
        // Log output to stderr is off unless NR_ITEMS_LOG is set; the destructor turns it on again
        // because the setting is static and outlives the test.
        Log::SetStderr(std::getenv("NR_ITEMS_LOG") != nullptr);
        RegisterFolders();
        ComponentRegistry::Register<Receiver>();
        Random::Seed(3);
        // The three icons differ by name alone; the templates refer to them by that name, and the
        // inventory tests tell the slots apart by it.
        for (const char* n : {"icon_a", "icon_b", "icon_c"}) {
            Sprite s;
            s.name = n;
            s.rect = {0, 0, 8, 8};
            s.textureSize = {8, 8};
            Sprites::Add(s);
        }
        files = std::make_shared<MemoryAssetSource>();
        files->Add("templates/Heal.json", ItemJson("Heal", "icon_a", 25));
        files->Add("templates/Coin.json", ItemJson("Coin", "icon_b", 0));
        files->Add("templates/Star.json", ItemJson("Star", "icon_c", 0));
        engine.SetAssetSource(files);
        GameObject* gc = engine.CreateObject("GameController");
        gc->SetTag("GameController");
        controller = gc->AddComponent<Receiver>();
        GameObject* s = engine.CreateObject("Ship");
        s->SetTag("Player");
        s->transform().SetPosition({0, 0, 0});
        shipReceiver = s->AddComponent<Receiver>();
        ship = ObjectRef(*s);
    }
    ~ItemsTest() override { Log::SetStderr(true); }

    // Builds an item as it lies in a template file: 10 points, 8 s of life and one ChangeHealth
    // function for the ship. The sprite sits on the Icon child, and the inventory shows it in the
    // item's slot.
    static std::string ItemJson(const char* name, const char* sprite, float heal) {
        return std::string(R"({"object": {"name": ")") + name + R"(", "tag": "Magnet", "position": [0, 0, 1],
            "components": [{"type": "ZARItem", "fields": {"score": 10, "removeAfter": 8,
                "itemFunction": [{"functionName": "ChangeHealth", "functionParameter": )" +
               std::to_string(heal) + R"(, "functionTargetTag": "Player"}]}}],
            "children": [{"name": "Icon", "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" +
               sprite + R"("}}]}]}})";
    }
    // An item without a template, icon or tag, so it can be collected but has nothing to show in a
    // slot.
    ZARItem* Item(Vec3 at, std::vector<Types::ItemFunction> functions = {}, int score = 10) {
        GameObject* o = engine.CreateObject("Item");
        o->transform().SetPosition(at);
        auto* item = o->AddComponent<ZARItem>();
        item->itemFunction = std::move(functions);
        item->score = score;
        return item;
    }
    // Slot i stands at (-5 + i, 4), so slot 0 is at x = -5 and slot 1 at -4. Its icon is drawn by
    // the SpriteRenderer on the Base child, which Icon reads back.
    ZARInventory* Inventory(int slots) {
        GameObject* o = engine.CreateObject("Inventory");
        o->SetTag("Inventory");
        auto* inv = o->AddComponent<ZARInventory>();
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = engine.CreateObject("Slot" + std::to_string(i));
            slot->transform().SetPosition({-5.0f + i, 4, 0});
            GameObject* base = engine.CreateObject("Base");
            base->transform().SetParent(&slot->transform(), false);
            base->AddComponent<SpriteRenderer>();
            Types::InventorySlot s;
            s.slotObject = ObjectRef(*slot);
            inv->inventorySlots.push_back(s);
        }
        return inv;
    }
    static SpriteRef Icon(ZARInventory* inv, int i) {
        return inv->inventorySlots[static_cast<size_t>(i)].slotObject->transform().Find("Base")->gameObject().GetComponent<SpriteRenderer>()->sprite;
    }
    // addToInventory is set before the item has run a frame. The tests place it 0.1 from the ship,
    // within reach, so the next frames collect it.
    GameObject* Stored(const char* name, Vec3 at) {
        GameObject* o = engine.Instantiate(*TemplateRef(name).Get(), at, Quat{});
        o->GetComponent<ZARItem>()->addToInventory = true;
        return o;
    }

    std::shared_ptr<MemoryAssetSource> files;
    Receiver* controller = nullptr;
    Receiver* shipReceiver = nullptr;
    ObjectRef ship;
};

TEST_F(ItemsTest, CollectedWithinRangeInXAndYWhateverTheDepth) {
    // The range is 0.5 in x and y. 0.49 * 0.7071 on both axes is 0.49 from the ship and counts
    // even at depth 5; (0.36, 0.36) is 0.509 away and does not, although each axis alone is below
    // 0.5.
    struct Case { Vec3 at; bool collected; };
    for (const Case& c : {Case{{0.49f * 0.7071f, 0.49f * 0.7071f, 5}, true}, Case{{0.49f, 0, -3}, true},
                          Case{{0.51f, 0, 0}, false}, Case{{0.36f, 0.36f, 0}, false}}) {
        ZARItem* item = Item(c.at);
        Frames(1);
        EXPECT_EQ(item->pickedUp, c.collected) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        engine.Destroy(&item->gameObject());
        Frames(1);
    }
    EXPECT_EQ(controller->scores, (std::vector<int>{10, 10})) << "each collected item gives its score";
}

TEST_F(ItemsTest, FunctionsRunAfterTheirDelaysAndTheItemOutlivesTheLastOne) {
    Types::ItemFunction now{"ChangeHealth", 20, "Player", 0};
    Types::ItemFunction later{"ChangeHealth", -5, "Player", 10};
    Types::ItemFunction nobody{"ChangeHealth", 1, "NoSuchTag", 0};
    ZARItem* item = Item({3, 0, 0}, {now, later, nobody});
    ObjectRef ref(item->gameObject());
    // The item has to live until its last function has run: that one comes 10 s after collection,
    // so the remaining 3 s are raised to 10 + 0.5. The ship starts 3 units away, so nothing is
    // collected in the first frame.
    item->removeAfter = 3;
    Frames(1);
    ship->transform().SetPosition({3, 0, 0});
    Frames(1);
    ASSERT_TRUE(item->pickedUp);
    const float collectedAt = static_cast<float>(Time::time());
    EXPECT_FLOAT_EQ(item->removeAfter, 10.5f) << "3 s left, a function 10 s later";
    Frames(2);
    EXPECT_EQ(shipReceiver->health, (std::vector<float>{20})) << "no object tagged NoSuchTag: skipped";
    EXPECT_EQ(controller->scores, (std::vector<int>{10}));
    EXPECT_TRUE(ref) << "not destroyed at collection";
    while (ref && Time::time() < collectedAt + 20) Frames(1);
    ASSERT_EQ(shipReceiver->health.size(), 2u);
    EXPECT_NEAR(shipReceiver->times[1] - collectedAt, 10, 0.03f);
    EXPECT_NEAR(static_cast<float>(Time::time()) - collectedAt, 10.5f, 0.05f) << "removed 10.5 s after collection";
}

TEST_F(ItemsTest, TheRemovalClipPlaysWhenTheLifetimeEndsAndDelaysTheRemovalByItsLength) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ItemsTestVanish";
    clip->length = 0.5f;
    clip->wrapMode = WrapMode::ClampForever;
    AnimationClips::Add(clip);
    ZARItem* item = Item({4, 4, 0});
    auto* anim = item->gameObject().AddComponent<Animation>();
    item->removeAnimation = AnimationClipRef("ItemsTestVanish");
    item->removeAfter = 1;
    ObjectRef ref(item->gameObject());
    // 52 frames are 1.04 s: the lifetime of 1 s is over and the clip is running. The removal is
    // due at 1 + 0.5 = 1.5 s, so the item exists at 1.44 s and is gone at 1.64 s.
    Frames(52);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(anim->IsPlaying("ItemsTestVanish"));
    Frames(20); // 1.44 s
    EXPECT_TRUE(ref);
    Frames(10);
    EXPECT_FALSE(ref) << "removed about 1.5 s in";
}

TEST_F(ItemsTest, AnUncollectedItemExpiresAndACollectorThatIsGoneCollectsNothing) {
    ZARItem* item = Item({4, 4, 0}, {{"ChangeHealth", 5, "Player", 0}});
    ObjectRef ref(item->gameObject());
    item->removeAfter = 1;
    // 0.98 s, just inside the lifetime; three more frames make 1.04 s.
    Frames(49);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref) << "gone with its lifetime";

    ZARItem* other = Item({4, 4, 0}, {{"ChangeHealth", 5, "Player", 0}});
    other->spawnObject = TemplateRef("Coin");
    // The destroyed ship still exists for the rest of this frame, so its transform can be passed
    // in, but it must no longer count as a collector. A null collector gives no score either.
    engine.Destroy(ship.Get());
    other->PickupItem(&ship->transform()); // the ship goes at the end of this frame
    Frames(2);
    other->PickupItem(nullptr);
    EXPECT_TRUE(controller->scores.empty());
}

TEST_F(ItemsTest, InventoryFillsInOrderAndAFullOneUsesTheItemAtOnce) {
    ZARInventory* inv = Inventory(2);
    Frames(1);
    GameObject* a = Stored("Heal", {0.1f, 0, 1});
    Frames(2);
    GameObject* b = Stored("Coin", {0.1f, 0, 1});
    Frames(2);
    EXPECT_EQ(inv->ItemAt(0), a);
    EXPECT_EQ(inv->ItemAt(1), b);
    EXPECT_FALSE(a->GetComponent<ZARItem>()->enabled()) << "stowed items no longer count down";
    EXPECT_EQ(a->transform().position(), (Vec3{-5, 4, 1})) << "on its slot, keeping its z";
    EXPECT_EQ(Icon(inv, 0).Name(), "icon_a");
    EXPECT_EQ(Icon(inv, 1).Name(), "icon_b");
    EXPECT_TRUE(shipReceiver->health.empty()) << "stored, not used";
    EXPECT_EQ(controller->scores, (std::vector<int>{10, 10})) << "score is given on collection";

    // Both slots are taken, so the item heals at once and its addToInventory is cleared. Two score
    // entries from the stored items plus two from this one make 4.
    GameObject* c = Stored("Heal", {0.1f, 0, 1});
    Frames(2);
    EXPECT_EQ(shipReceiver->health, (std::vector<float>{25})) << "the third is used at once";
    EXPECT_FALSE(c->GetComponent<ZARItem>()->addToInventory);
    EXPECT_EQ(controller->scores.size(), 4u) << "a full inventory gives the score twice";

    // Using slot 0 empties it and leaves slot 1 where it is; the items do not move up.
    inv->UseInventoryItem(0);
    Frames(1);
    EXPECT_EQ(shipReceiver->health, (std::vector<float>{25, 25}));
    EXPECT_EQ(inv->ItemAt(0), nullptr);
    EXPECT_TRUE(Icon(inv, 0).Name().empty());
    EXPECT_EQ(inv->ItemAt(1), b);

    // The next stored item takes the first empty slot.
    GameObject* d = Stored("Star", {0.1f, 0, 1});
    Frames(2);
    EXPECT_EQ(inv->ItemAt(0), d);
    EXPECT_EQ(Icon(inv, 0).Name(), "icon_c");
}

TEST_F(ItemsTest, UsingAnEmptyOrMissingSlotOrWithoutAPlayerChangesNothing) {
    LogCapture log;
    ZARInventory* inv = Inventory(2);
    Frames(1);
    GameObject* a = Stored("Heal", {0.1f, 0, 1});
    Frames(2);
    // With two slots, 1 is valid but empty, while -1, 2 and 99 lie outside. None of them may touch
    // the item in slot 0.
    for (int i : {1, -1, 2, 99}) inv->SendMessage("UseInventoryItem", i);
    Frames(1);
    EXPECT_TRUE(shipReceiver->health.empty());
    EXPECT_EQ(inv->ItemAt(0), a);

    // Without a ship there is nobody to heal, so the slot must not be emptied.
    engine.Destroy(ship.Get());
    Frames(1);
    inv->UseInventoryItem(0);
    Frames(1);
    EXPECT_EQ(inv->ItemAt(0), a) << "kept for later";
    EXPECT_EQ(Icon(inv, 0).Name(), "icon_a");
    EXPECT_EQ(log.Count("has no receiver"), 0);
}

TEST_F(ItemsTest, APresetSlotShowsItsItemFromTheStart) {
    ZARInventory* inv = Inventory(2);
    // Set before the first frame, in which the inventory makes the item and places it disabled in
    // the slot, like a collected one.
    inv->inventorySlots[1].presetItem = TemplateRef("Coin");
    Frames(1);
    ASSERT_NE(inv->ItemAt(1), nullptr);
    EXPECT_EQ(Icon(inv, 1).Name(), "icon_b");
    EXPECT_EQ(inv->ItemAt(0), nullptr);
    EXPECT_FALSE(inv->ItemAt(1)->GetComponent<ZARItem>()->enabled());
}

// Inventory() is not called, so the item finds nowhere to go and falls back to immediate use.
TEST_F(ItemsTest, WithoutAnInventoryAStorableItemIsUsedAtOnce) {
    GameObject* a = Stored("Heal", {0.1f, 0, 1});
    Frames(2);
    EXPECT_EQ(shipReceiver->health, (std::vector<float>{25}));
    EXPECT_TRUE(a->GetComponent<ZARItem>()->pickedUp);
}

TEST_F(ItemsTest, TheSpawnerDropsItsItemsInTurnInsideItsArea) {
    ship->transform().SetPosition({50, 50, 0}); // out of reach of every drop
    GameObject* gc = &controller->gameObject();
    gc->transform().SetPosition({0, 0, 2});
    auto* spawner = gc->AddComponent<ZARSpawnItems>();
    spawner->items = {TemplateRef("Heal"), TemplateRef("Coin"), TemplateRef("Star")};
    spawner->dropRate = 1;
    // Read as left, bottom, right, top: x from -3 to 3 and y from -1 to 1.
    spawner->dropArea = {-3, -1, 3, 1};
    std::vector<std::string> order;
    std::vector<float> times;
    std::vector<GameObject*> seen;
    // 210 frames are 4.2 s, enough for four drops one second apart. The items live 8 s, so none
    // vanishes meanwhile and a pointer in seen stands for one item throughout.
    for (int f = 0; f < 210; ++f) {
        Frames(1);
        std::vector<GameObject*> now;
        engine.FindGameObjectsWithTag("Magnet", now);
        for (GameObject* o : now) {
            if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
            seen.push_back(o);
            order.push_back(o->name);
            times.push_back(static_cast<float>(Time::time()));
            const Vec3 p = o->transform().position();
            EXPECT_GE(p.x, -3);
            EXPECT_LE(p.x, 3);
            EXPECT_GE(p.y, -1);
            EXPECT_LE(p.y, 1);
            EXPECT_EQ(p.z, 2) << "the spawner's depth";
        }
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order, (std::vector<std::string>{"Heal", "Coin", "Star", "Heal"}));
    EXPECT_NEAR(times[1] - times[0], 1, 0.03f);
    // Four drops from a list of three leave the index at 4 - 3 = 1, the Coin.
    EXPECT_EQ(spawner->itemIndex, 1);
    // Three items allow indices 0 to 2, so 5 is out of range when SpawnItem runs.
    spawner->RestoreRun(5);
    spawner->SpawnItem();
    EXPECT_EQ(spawner->itemIndex, 0) << "an index saved with a longer list wraps";
    EXPECT_STREQ(spawner->RunKeyWord(), "itemIndex");
}

TEST_F(ItemsTest, TheMagnetPullsOnlyWithinItsRangeAndKeepsDepth) {
    auto* magnet = engine.CreateObject("Magnet")->AddComponent<ZARMagnet>();
    magnet->magnetSpeed = 1;
    GameObject* near = engine.CreateObject("Near");
    // These objects have the Magnet tag and no ZARItem, so the pull is seen without a collection
    // getting in the way.
    near->SetTag("Magnet");
    near->transform().SetPosition({0, 1.5f, 0.5f});
    GameObject* far = engine.CreateObject("Far");
    far->SetTag("Magnet");
    far->transform().SetPosition({2.1f, 0, 0});
    Frames(10);
    // Ten frames at speed 1 pull 0.2 units, from 1.5 to 1.3, straight towards the magnet at the
    // origin.
    EXPECT_NEAR(near->transform().position().y, 1.5f - 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(near->transform().position().x, 0, 1e-4f);
    EXPECT_EQ(near->transform().position().z, 0.5f);
    EXPECT_EQ(far->transform().position(), (Vec3{2.1f, 0, 0}));
    // Range 0 switches the pull off, even for an object already on its way.
    magnet->magnetRange = 0;
    const Vec3 before = near->transform().position();
    Frames(5);
    EXPECT_EQ(near->transform().position(), before);
}

} // namespace
