/*
 * Arranges the bar and keypad along the camera's edges and drives the score and time texts. Awake
 * finds the objects, Start lays them out and shows a score of 0, and Update repeats the layout
 * when the screen's pixel size changes. Layout has to precede SetScore, since it looks up the
 * score text and records the resting scale that the pop starts from and ZoomOutScore returns to.
 */
#include "widgets/TopBar.h"

#include <cmath>

#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "progress/NumberFormat.h"
#include "progress/Util.h"

using namespace platform;

namespace {

constexpr Color kScoreFlash{0, 1, 0, 1};

// A missing object or box counts as size zero, so the layout carries on without that offset.
Vec2 ColliderSize(GameObject* o) {
    auto* box = o ? o->GetComponent<BoxCollider2D>() : nullptr;
    return box ? box->bounds().size() : Vec2{0, 0};
}

std::string TwoDigits(int v) {
    // The sign is taken off before padding, so -5 becomes "-05"; longer numbers are not cut.
    std::string s = std::to_string(v < 0 ? -v : v);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

} // namespace

void TopBar::Reflect(TypeBuilder<TopBar>& b) {
    b.Field<&TopBar::centerTopPosition>()
        .Field<&TopBar::scoreTextMesh>()
        .Field<&TopBar::timeTextMesh>()
        .Field<&TopBar::lastScreenWidth>()
        .Field<&TopBar::lastScreenHeight>()
        .Message<&TopBar::SetScore>("SetScore")
        .Message<&TopBar::ZoomOutScore>("ZoomOutScore");
}

void TopBar::Awake() {
    topBar = Engine::Current().Find("TopBar");
    keypad = Engine::Current().Find("KeypadButtons");
    if (!topBar) Log::Warning("TopBar: no \"TopBar\" object, its layout is skipped");
}

void TopBar::Start() {
    Layout();
    SetScore(0);
}

void TopBar::Update() {
    if (Screen::width() != lastScreenWidth || Screen::height() != lastScreenHeight) Layout();
}

void TopBar::Layout() {
    // Stored before any lookup can fail, otherwise a missing camera would make Update repeat the
    // layout every frame.
    lastScreenWidth = Screen::width();
    lastScreenHeight = Screen::height();
    GameObject* guiObject = Engine::Current().Find("GUICamera");
    Camera* camera = guiObject ? guiObject->GetComponent<Camera>() : nullptr;
    GameObject* bar = topBar.Get();
    if (!camera) Log::Warning("TopBar: no \"GUICamera\" camera, the bar is not placed");
    if (camera) {
        // Comes first because the edge points below are read through this camera.
        Util::FitAspectRatio(14, 10, camera);
        const float b = ColliderSize(bar).y;
        // On a TV the options button and the distance bar are moved 1.5 to the right, away from
        // the left edge.
        const float S = Util::isTV() ? 1.5f : 0.0f;
        const float X = transform().position().x;
        const float w = static_cast<float>(lastScreenWidth), h = static_cast<float>(lastScreenHeight);
        centerTopPosition = camera->ScreenToWorldPoint({static_cast<float>(lastScreenWidth / 2), h, 0});
        const float L = camera->ScreenToWorldPoint({0, h, 0}).x;
        const float R = camera->ScreenToWorldPoint({w, h, 0}).x;
        const float B = camera->ScreenToWorldPoint({w, 0, 0}).y;
        if (bar) {
            Transform& t = bar->transform();
            // The bar's height sets part of the drop: a height of 2 puts it 0.8 + 3.85 = 4.65
            // below the top edge. Its depth is kept.
            t.SetPosition({centerTopPosition.x, centerTopPosition.y - 0.4f * b - 3.85f, t.position().z});
            if (Transform* score = t.Find("ScoreStat")) {
                float width = ColliderSize(&score->gameObject()).x;
                // Half the width is taken off so that the score ends at the right edge instead of
                // being centred on it: R = 7, X = 0 and a width of 3 give 5.5.
                score->SetLocalPosition({R - X - 0.5f * width, score->localPosition().y, 1});
            }
            if (Transform* options = t.Find("OptionsButton"))
                options->SetLocalPosition({S + (L - X) * options->localScale().x, options->localPosition().y, 1});
            if (Transform* distance = t.Find("DistanceBar"))
                distance->SetLocalPosition({S + (L - X) / distance->localScale().x, distance->localPosition().y, 1});
        }
        // Put at the lower right corner of the view, with its own depth kept.
        if (GameObject* k = keypad.Get()) k->transform().SetPosition({R, B, k->transform().position().z});
    }
    Transform* text = bar ? bar->transform().Find("ScoreStat/ScoreStatText") : nullptr;
    // The reference is replaced only when a text is found, which preserves the one set in the
    // scene.
    if (StyledText* found = text ? text->gameObject().GetComponent<StyledText>() : nullptr) scoreTextMesh = found;
    // Taken once the pop has settled: a layout in the middle of one would keep the larger scale.
    if (StyledText* shown = scoreTextMesh.Get(); shown && !Tween::IsRunning(shown->gameObject()))
        scoreTextMeshOriginalScale = shown->transform().localScale();
    // Always: the game's start waits for the bar.
    GameEventManager::TriggerMonoStartedEvent(&gameObject());
}

void TopBar::SetScore(int score) {
    StyledText* text = scoreTextMesh.Get();
    if (!text) return;
    text->SetText(NumberFormat::Custom(score, "000"));
    GameObject& o = text->gameObject();
    // Ends a pop still running from an earlier score before a new one starts.
    Tween::Stop(o);
    // The pop grows from the recorded scale, not the current one, so scores in quick succession do
    // not enlarge the text further and further.
    const Vec3 rest = scoreTextMeshOriginalScale;
    // Swings between the resting size and 1.05 times it until ZoomOutScore stops it; only x and y
    // change.
    Tween::ScaleTo(o, {rest.x * 1.05f, rest.y * 1.05f, rest.z}, {.time = 0.25f, .loop = LoopType::PingPong, .axes = Axes::XY});
    text->material()->SetColor("_Color", kScoreFlash);
    Invoke("ZoomOutScore", 0.75f);
}

void TopBar::ZoomOutScore() {
    StyledText* text = scoreTextMesh.Get();
    if (!text) return;
    GameObject& o = text->gameObject();
    // The swinging tween must be stopped first, or it would compete with the return to the resting
    // scale.
    Tween::Stop(o);
    text->material()->SetColor("_Color", Color{1, 1, 1, 1});
    Tween::ScaleTo(o, scoreTextMeshOriginalScale, {.time = 0.05f});
}

void TopBar::SetTime(float timeInSeconds) {
    StyledText* text = timeTextMesh.Get();
    if (!text) return;
    // Both parts round down: 125.7 gives 2 minutes and 5.7 seconds, shown as "02:05". Minutes are
    // not carried into hours, so 3600 shows "60:00".
    const int m = static_cast<int>(std::floor(timeInSeconds / 60.0f));
    const int s = static_cast<int>(std::floor(timeInSeconds - 60.0f * static_cast<float>(m)));
    text->SetText(TwoDigits(m) + ":" + TwoDigits(s));
}
