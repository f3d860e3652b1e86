/*
 * Checks how scenes and templates written as JSON become live objects: copying, references,
 * reports on bad data, limits, and the frame in which a load takes effect. The fixture registers
 * the test components and gives the engine an in-memory asset source, which tests fill with
 * Write() before they load. LoadScene() only asks for the switch, so Frames() has to run before
 * the new objects can be found, and a background load may need many frames. Tests that depend on
 * the file system or the validator use real temporary files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "platform/AssetSource.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"

using namespace platform;
using namespace testing_support;

namespace {

// A plain record, not a component; it registers its own fields so that an array of them can be
// filled from JSON.
struct Waypoint {
    Vec3 at;
    float wait = 0;
    static void Reflect(RecordBuilder<Waypoint>& b) { b.Field<&Waypoint::at>().Field<&Waypoint::wait>(); }
};

// Has one field of each kind the loader is tested on: a number, an array of records, references to
// an object, a component and a template, a colour and a rectangle.
class Holder : public Component {
    NR_COMPONENT(Holder, Component)
public:
    int count = 0;
    std::vector<Waypoint> path;
    ObjectRef muzzle;
    Ref<Recorder> recorder;
    TemplateRef shot;
    Color tint;
    // The default is not zero, so a test can tell a field the file left alone from one that was
    // cleared.
    Rect area{-8, -4, 8, 4};
};
void Holder::Reflect(TypeBuilder<Holder>& b) {
    b.Field<&Holder::count>()
        .Field<&Holder::path>()
        .Field<&Holder::muzzle>()
        .Field<&Holder::recorder>()
        .Field<&Holder::shot>()
        .Field<&Holder::tint>()
        .Field<&Holder::area>();
}

// Copies its template as soon as it wakes, as an enemy attaches its weapon.
class Breeder : public Component {
    NR_COMPONENT(Breeder, Component)
public:
    TemplateRef child;
    void Awake() override {
        // This runs inside the Instantiate that made the owner, so a template that leads back to
        // itself would nest without end if the reference were not refused. A null template makes
        // no copy.
        if (const Template* t = child.Get()) Engine::Current().Instantiate(*t);
    }
};
void Breeder::Reflect(TypeBuilder<Breeder>& b) { b.Field<&Breeder::child>("child"); }

class SceneLoadingTest : public EngineTest {
protected:
    SceneLoadingTest() {
        // The types must be registered before a file that names them is loaded.
        ComponentRegistry::Register<Holder>();
        ComponentRegistry::Register<Breeder>();
        engine.SetAssetSource(files);
    }
    void Write(const std::string& rel, const std::string& text) { files->Add(rel, text); }
    std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
};

// References are paths from the object that holds them: "Gun/Muzzle" goes two levels down and "."
// is the object itself. The last two digits of the tint are its alpha, hex 80 or 128 of 255.
const char* kShip = R"({"object": {"name": "Ship", "tag": "Player", "components": [
    {"type": "Recorder", "fields": {"label": "ship"}},
    {"type": "Holder", "fields": {"count": 3, "muzzle": {"ref": "Gun/Muzzle"}, "recorder": {"ref": "."},
                                  "path": [{"at": [1, 2], "wait": 0.5}], "tint": "#ff000080"}}],
    "children": [{"name": "Gun", "children": [{"name": "Muzzle", "position": [0, 1, 0]}]}]}})";

TEST_F(SceneLoadingTest, TemplatesCopyDeeplyAndPointReferencesIntoTheCopy) {
    Write("templates/Ship.json", kShip);
    const Template* t = engine.LoadTemplate("Ship");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(engine.Find("Ship"), nullptr) << "a template's objects are not in the scene";
    GameObject* a = engine.Instantiate(*t, {5, 0, 0}, Quat{});
    GameObject* b = engine.Instantiate(*t, {-5, 0, 0}, Quat{});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ship.Awake", "ship.OnEnable", "ship.Awake", "ship.OnEnable"}))
        << "creation and activation run inside Instantiate";
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    // Each copy must refer to its own muzzle; a reference left pointing at the template or at the
    // other copy fails here.
    EXPECT_EQ(ha->muzzle.Get(), &a->transform().Find("Gun/Muzzle")->gameObject());
    EXPECT_EQ(hb->muzzle.Get(), &b->transform().Find("Gun/Muzzle")->gameObject());
    EXPECT_EQ(ha->recorder.Get(), a->GetComponent<Recorder>());
    // The muzzle has no x offset of its own, so its world x is that of the copy, 5.
    EXPECT_NEAR(ha->muzzle->transform().position().x, 5.0f, 1e-5f);
    ha->path[0].wait = 9;
    EXPECT_EQ(hb->path[0].wait, 0.5f) << "records and arrays are copied, not shared";
    EXPECT_NEAR(ha->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(ha->area, (Rect{-8, -4, 8, 4})) << "unset fields keep their construction default";
}

TEST_F(SceneLoadingTest, BadDataIsReportedWithFileObjectAndFieldAndTheRestLoads) {
    Write("scenes/Broken.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Recorder", "fields": {"label": "good"}}]},
        {"name": "Bad", "components": [{"type": "NoSuchComponent"},
            {"type": "Holder", "fields": {"count": "three", "colour": 1, "muzzle": {"ref": "Nowhere"}, "shot": "Missing"}}]}
    ]})");
    LogCapture log;
    engine.LoadScene("Broken");
    Frames(1);
    EXPECT_NE(engine.Find("Good"), nullptr);
    EXPECT_NE(engine.Find("Bad"), nullptr);
    // Asks the source how it names the file, since the messages begin with that name.
    const std::string file = files->Describe("scenes/Broken.json");
    EXPECT_TRUE(log.Contains(file + ": Bad: unknown component type \"NoSuchComponent\"")) << log.Joined();
    EXPECT_TRUE(log.Contains(file + ": Bad: Holder.count: expected int"));
    // An unknown field is reported but does not stop the fields after it, as the two checks below
    // show.
    EXPECT_TRUE(log.Contains(file + ": Bad: Holder.colour: unknown field"));
    EXPECT_TRUE(log.Contains("Bad: Holder: dangling reference \"Nowhere\""));
    EXPECT_TRUE(log.Contains("Bad: Holder.shot: no template named \"Missing\""));
}

TEST_F(SceneLoadingTest, SyncLoadTakesEffectAtTheEndOfTheFrameAndAnUnknownNameKeepsTheScene) {
    Write("scenes/One.json", R"({"objects": [{"name": "First"}]})");
    Write("scenes/Two.json", R"({"objects": [{"name": "Second"}]})");
    engine.LoadScene("One");
    Frames(1);
    EXPECT_EQ(engine.CurrentSceneName(), "One");
    engine.LoadScene("Two");
    EXPECT_NE(engine.Find("First"), nullptr) << "the code after the call still runs in the old scene";
    Frames(1);
    EXPECT_EQ(engine.Find("First"), nullptr);
    EXPECT_NE(engine.Find("Second"), nullptr);
    LogCapture log;
    engine.LoadScene("Nowhere");
    // Read as a path this would lead to the existing Two.json, yet it is refused because a scene
    // name may not climb out of its folder.
    engine.LoadScene("../scenes/Two");
    Frames(1);
    EXPECT_EQ(engine.CurrentSceneName(), "Two");
    EXPECT_EQ(log.Count("no scene named"), 2);
}

TEST_F(SceneLoadingTest, BackgroundLoadReportsProgressAndSwitchesWhenDone) {
    // The objects are named O0 to O1999, so finding the last one shows that the whole list was
    // created.
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 2000; ++i) big += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"("})";
    Write("scenes/Big.json", big + "]}");
    auto op = engine.LoadSceneAsync("Big");
    float last = op->Progress();
    EXPECT_GE(last, 0.0f);
    // Reading runs on another thread: give it real time, frame by frame.
    for (int i = 0; i < 5000 && !op->IsDone(); ++i) {
        // The loop ends after 5000 rounds of at least a millisecond each, so a load that hangs
        // fails the test instead of blocking it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
        // Progress may stand still from one frame to the next but must not go back.
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(engine.CurrentSceneName(), "Big");
    EXPECT_NE(engine.Find("O1999"), nullptr);
    // A missing scene is finished at once, so IsDone() alone does not mean success; Failed() has
    // to be asked too.
    auto missing = engine.LoadSceneAsync("Nope");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
}

// Synchronous loads (replays): whatever the machine, a frame of progress, then the switch at the end of
// the next frame.
TEST_F(SceneLoadingTest, ASynchronousBackgroundLoadSwitchesAtTheEndOfTheNextFrame) {
    Write("scenes/Small.json", R"({"objects": [{"name": "Only"}]})");
    engine.SetSynchronousLoads(true);
    auto op = engine.LoadSceneAsync("Small");
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    EXPECT_FALSE(op->IsDone());
    // Reading is over but progress stops at 0.9, and the rest comes with the switch.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(engine.Find("Only"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine.CurrentSceneName(), "Small");
    EXPECT_NE(engine.Find("Only"), nullptr);
}

TEST_F(SceneLoadingTest, ATemplateThatCopiesItselfIsCutWhereTheLoopClosesAndValidationSaysSo) {
    // Builds a template with a single Breeder whose child is the named template, so a loop is made
    // just by choosing names.
    const auto breeder = [](const std::string& name, const std::string& child) {
        return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "Breeder", "fields": {"child": ")" +
               child + R"("}}]}})";
    };
    // Counts live objects by the name of the object that holds the Breeder, which tells how many
    // copies of each template were really made.
    const auto count = [&](const std::string& name) {
        std::vector<Breeder*> all;
        engine.FindObjectsOfType(all);
        return std::count_if(all.begin(), all.end(), [&](Breeder* b) { return b->gameObject().name == name; });
    };
    Write("templates/Self.json", breeder("Self", "Self"));
    Write("templates/Ship.json", breeder("Ship", "Gun"));
    Write("templates/Gun.json", breeder("Gun", "Ship"));
    LogCapture log;
    const Template* self = engine.LoadTemplate("Self");
    ASSERT_NE(self, nullptr);
    engine.Instantiate(*self);
    // The first copy stands; only the copy it tries to make of itself is refused.
    EXPECT_EQ(count("Self"), 1);
    EXPECT_TRUE(log.Contains("Self: Breeder.child: template \"Self\" would copy itself (Self -> Self); refused"))
        << log.Joined();

    const Template* ship = engine.LoadTemplate("Ship");
    ASSERT_NE(ship, nullptr);
    engine.Instantiate(*ship);
    EXPECT_EQ(count("Ship"), 1);
    EXPECT_EQ(count("Gun"), 1) << "the ship still gets its gun; the gun's copy of the ship is refused";
    EXPECT_TRUE(log.Contains("Gun: Breeder.child: template \"Ship\" would copy itself (Ship -> Gun -> Ship); refused"));

    // ValidateFile takes a path on disk, so the same templates are written to a real folder, and
    // the asset root is moved there for the names inside them to be followed.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "cycles";
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "Ship.json") << breeder("Ship", "Gun");
    std::ofstream(dir / "templates" / "Gun.json") << breeder("Gun", "Ship");
    // Hull leads to Gun, Ship and Gun again, a loop that does not include Hull, so validating Hull
    // reports nothing.
    std::ofstream(dir / "templates" / "Hull.json") << breeder("Hull", "Gun");
    engine.SetAssetRoot(dir);
    const std::string file = (dir / "templates" / "Ship.json").string();
    EXPECT_EQ(engine.ValidateFile(dir / "templates" / "Ship.json"),
              std::vector<std::string>{file + ": the template copies itself (Ship -> Gun -> Ship)"});
    EXPECT_EQ(engine.ValidateFile(dir / "templates" / "Hull.json"), std::vector<std::string>{})
        << "a cycle it reaches is the cycle's own templates' problem";
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoadingTest, ANameLongerThanTheFileSystemAllowsIsNoTemplate) {
    // Real files are needed here because the limit on name length comes from the file system, and
    // the in-memory source has none to hit.
    engine.SetAssetRoot(::testing::TempDir());
    const std::string name(5000, 'x');
    LogCapture log;
    EXPECT_FALSE(engine.TemplateExists(name));
    EXPECT_FALSE(engine.SceneExists(name));
    EXPECT_EQ(engine.LoadTemplate(name), nullptr);
    EXPECT_TRUE(log.Contains("no template named"));
}

TEST_F(SceneLoadingTest, AnIntFieldSaturatesAtTheIntLimits) {
    // Values outside the int range stop at the nearest limit. 18446744073709551615 is the largest
    // unsigned 64-bit number and would turn into -1 if it were merely cast. Fractions are cut
    // towards zero, so -7.9 gives -7.
    const std::vector<std::pair<std::string, int>> cases{{"1e10", INT_MAX},
                                                         {"-1e10", INT_MIN},
                                                         {"3000000000", INT_MAX},
                                                         {"-3000000000", INT_MIN},
                                                         {"18446744073709551615", INT_MAX},
                                                         {"-7.9", -7}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The same file is replaced and loaded again for each value, so a load must read the
        // current text and not one kept from the round before.
        Write("scenes/Count.json", R"({"objects": [{"name": "C", "components": [{"type": "Holder", "fields": {"count": )" +
                                       text + "}}]}]}");
        engine.LoadScene("Count");
        Frames(1);
        ASSERT_NE(engine.Find("C"), nullptr);
        EXPECT_EQ(engine.Find("C")->GetComponent<Holder>()->count, expected);
    }
}

TEST_F(SceneLoadingTest, DeepNestingIsAProblemWithFileAndPathInTheLoaderAndTheValidator) {
    // Far past any stack: children 100,000 deep, and a field value as deep inside a shallow object.
    const int depth = 100000;
    std::string text = R"({"objects": [)";
    // The first loop opens all the nested objects and the second closes them, which makes one root
    // object; "Holds" follows as a second, shallow root.
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += R"(, {"name": "Holds", "components": [{"type": "Holder", "fields": {"count": 1, "path": )";
    text += std::string(depth, '[') + std::string(depth, ']') + "}}]}]}";
    Write("scenes/Deep.json", text);

    std::string deepest = "n";
    // Starts at 1 because the path already holds the first name, so it ends with exactly
    // kMaxObjectDepth names, the deepest object that is still accepted.
    for (size_t i = 1; i < kMaxObjectDepth; ++i) deepest += "/n";
    // The loader and the validator must report the same two problems, which differ only in how the
    // file is named.
    const auto expected = [&](const std::string& file) {
        return std::vector<std::string>{
            file + ": " + deepest + ": children nested deeper than 64 levels",
            file + ": Holds: Holder: \"fields\" nested deeper than 32 levels"};
    };

    LogCapture log;
    engine.LoadScene("Deep");
    Frames(1);
    for (const std::string& p : expected(files->Describe("scenes/Deep.json"))) EXPECT_TRUE(log.Contains(p)) << p;
    EXPECT_NE(engine.Find("Holds"), nullptr) << "the rest of the file loads";

    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "Deep.json";
    std::ofstream(file, std::ios::binary) << text;
    EXPECT_EQ(engine.ValidateFile(file), expected(file.string()));
    std::filesystem::remove(file);
}

} // namespace

namespace {

class Loader : public Component {
    NR_COMPONENT(Loader, Component)
public:
    // Takes the name by value because the sequence outlives the call, and a reference to the
    // caller's temporary string would dangle once it was suspended.
    Sequence LoadAndReport(std::string name) {
        auto op = Engine::Current().LoadSceneAsync(name);
        // Suspends until the load is done, so the scene name read after it is already the new one.
        co_await WaitDone(op);
        Calls().push_back("loaded " + Engine::Current().CurrentSceneName());
    }
};
void Loader::Reflect(TypeBuilder<Loader>&) {}

TEST_F(SceneLoadingTest, ASequenceAwaitsABackgroundLoad) {
    Write("scenes/Next.json", R"({"objects": [{"name": "There"}]})");
    GameObject* keeper = engine.CreateObject("Keeper");
    // The switch would otherwise destroy this object with the old scene, and the sequence waiting
    // on it could not report.
    engine.DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    // The loop below waits for the first entry, so nothing recorded earlier may be left in the
    // list.
    Calls().clear();
    loader->StartSequence(loader->LoadAndReport("Next"));
    for (int i = 0; i < 5000 && Calls().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loaded Next"}));
    EXPECT_NE(engine.Find("There"), nullptr);
}

} // namespace
