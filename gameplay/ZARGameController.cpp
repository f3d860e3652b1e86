/*
 * Drives a level as a loop over its waves. Start picks the wave from LevelManager::levelNo and
 * enters WaveCleared, which starts the next wave, a repeat or the victory. StartWave fills the
 * countdowns in the wave data, and only after a short wait does it clear waveIsCleared, the gate
 * that lets Update spawn. Update runs those countdowns down, moves currentWave on and goes back to
 * WaveCleared, or to BossDefeated after a boss wave. Victory and Defeat show their screens and
 * then call GameOver, whose isPlayerDead flag stops further waves. The saved run is kept in
 * Preferences under the scene's name.
 */
#include "gameplay/ZARGameController.h"

#include <array>
#include <climits>
#include <cmath>

#include "audio/SoundFxManager.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/SavedRunPart.h"
#include "gameplay/ZARPlayer.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/render/TextRenderer.h"
#include "progress/LevelManager.h"
#include "progress/NumberFormat.h"

using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::Preferences;
using platform::Random;
using platform::Sequence;
using platform::Time;
using platform::Vec3;

namespace ZAR {

namespace Types {
void EndlessMode::Reflect(platform::RecordBuilder<EndlessMode>& b) {
    b.Field<&EndlessMode::repeatAfterEnd>()
        .Field<&EndlessMode::winFirst>()
        .Field<&EndlessMode::repeatLimit>()
        .Field<&EndlessMode::repeatFromWave>()
        .Field<&EndlessMode::spawnIncrease>()
        .Field<&EndlessMode::waveMessagePrefix>()
        .Field<&EndlessMode::repeatCount>();
}
} // namespace Types

void ZARGameController::Reflect(platform::TypeBuilder<ZARGameController>& b) {
    using C = ZARGameController;
    b.Field<&C::playerTag>()
        .Field<&C::playerObject>()
        .Field<&C::parallaxObjects>()
        .Field<&C::parallaxStrength>()
        .Field<&C::score>()
        .Field<&C::scoreObject>()
        .Field<&C::levelNumberObject>()
        .Field<&C::topBarObject>()
        .Field<&C::scoreMultiplier>()
        .Field<&C::gameOverSound>()
        .Field<&C::gameOverSound2>()
        .Field<&C::spawnArea>()
        .Field<&C::moveArea>()
        .Field<&C::currentWave>()
        .Field<&C::wavesList>()
        .Field<&C::endlessMode>()
        .Field<&C::waveMessageObject>()
        .Field<&C::victoryScreen>()
        .Field<&C::defeatScreen>()
        .Field<&C::gameOverScreen>()
        .Field<&C::bossDefeatScreen>()
        .Field<&C::optionsScreen>()
        .Field<&C::optionsButton>()
        .Field<&C::inventoryMenu>()
        .Field<&C::saveProgress>()
        .Field<&C::audioWave>()
        .Field<&C::isPaused>()
        .Field<&C::gameSpeed>()
        .Field<&C::victorySound>()
        .Field<&C::victorySound2>();
    // These strings are the names other objects and Invoke call by. BossDefeated schedules
    // "ShowBossDefeatScreen" through its string, so a renamed entry must be changed there too.
    b.Message<&C::WaveCleared>("WaveCleared")
        .Message<&C::RepeatWave>("RepeatWave")
        .Message<&C::BossDefeated>("BossDefeated")
        .Message<&C::ShowBossDefeatScreen>("ShowBossDefeatScreen")
        .Message<&C::GameOver>("GameOver")
        .Message<&C::AddScore>("AddScore")
        .Message<&C::SetScoreMultiplier>("SetScoreMultiplier")
        .Message<&C::PauseGame>("PauseGame")
        .Message<&C::UnpauseGame>("UnpauseGame")
        .Message<&C::ToggleOptions>("ToggleOptions")
        .Message<&C::LoadProgress>("LoadProgress")
        .Message<&C::SaveProgress>("SaveProgress")
        .Message<&C::ClearProgress>("ClearProgress")
        .Message<&C::DropInitialItems>("DropInitialItems")
        .Message<&C::GameSpeed>("GameSpeed")
        .Message<&C::StartWave>("StartWave")
        .Message<&C::Victory>("Victory")
        .Message<&C::Defeat>("Defeat")
        .Message<&C::WaitASec>("WaitASec");
}

namespace {

// Keeps z, so a screen brought to the origin stays at its own depth.
void MoveToCentre(GameObject& o) {
    Vec3 p = o.transform().position();
    o.transform().SetPosition({0, 0, p.z});
}

// Accepts an unset reference, which lets callers pass the optional buttons and menus without
// checking them.
void Deactivate(const platform::ObjectRef& ref) {
    if (GameObject* o = ref.Get()) o->SetActive(false);
}

} // namespace

// ---------------------------------------------------------------- start and frame

void ZARGameController::Start() {
    isPlayerDead = false;
    if (GameObject* found = Engine::Current().FindWithTag(playerTag)) playerObject = found;
    if (GameObject* p = playerObject.Get()) {
        p->SendMessage("SetSpawnArea", spawnArea);
        // A copy taken once: later changes to the ship's area do not reach the spawns and drops
        // here.
        if (ZARPlayer* player = Player()) moveArea = player->moveArea;
    }
    // The text placed in the scene serves as the number format for AddScore. It has to be read
    // before LoadProgress, whose AddScore(0) overwrites that text with the formatted score.
    if (GameObject* so = scoreObject.Get())
        if (platform::Transform* t = so->transform().Find("Text"))
            if (auto* text = t->gameObject().GetComponent<platform::TextRenderer>()) leadingZeroes = text->text;

    for (const platform::ObjectRef* screen : {&victoryScreen, &defeatScreen, &bossDefeatScreen, &gameOverScreen})
        if (GameObject* o = screen->Get(); o && o->activeSelf()) o->SetActive(false);

    // Comes after the player lookup because it writes speed and weapon into the ship. The restored
    // repeatCount stays in force and is tested below, while the restored currentWave is replaced.
    if (saveProgress) LoadProgress();

    // The chosen level decides the wave, whatever a saved run said.
    currentWave = LevelManager::levelNo - 1;
    if (currentWave < 0) currentWave = 0;
    const int n = WaveCount();
    // Tested first because the next branch divides by n. WaveCleared still runs with no waves and
    // finds them exhausted.
    if (n == 0) {
        Log::Error("ZARGameController::Start the level has no waves");
    } else if (currentWave >= n && endlessMode.repeatCount == 0) {
        // Spreads a level number past the end over repeats. With 5 waves, repeatFromWave 0 and
        // level 12, currentWave is 11, so repeatCount becomes 11 / 5 = 2 and currentWave 11 % 5 =
        // 1. The repeat is worked out first because the next line overwrites currentWave.
        const int asked = currentWave + 1;
        endlessMode.repeatCount = currentWave / n;
        currentWave = endlessMode.repeatFromWave + currentWave % n;
        Log::Warning("ZARGameController::Start level ", asked, " is beyond the ", n, " waves of this level: starting wave ",
                     currentWave + 1, " (repeat ", endlessMode.repeatCount, ")");
    }
    // The first wave starts the same way as later ones, as if a wave before it had just ended.
    WaveCleared();
}

void ZARGameController::Update() {
    if (isPaused) return;

    if (GameObject* p = playerObject.Get()) {
        const Vec3 pos = p->transform().position();
        for (size_t i = 0; i < parallaxObjects.size(); ++i) {
            GameObject* layer = parallaxObjects[i].Get();
            if (!layer) continue;
            // Each further layer moves less, against the ship. At strength 0.2 and ship x 5, the
            // first layer sits at -1 and the second at -0.5. The position is set outright, so x
            // and y given to a layer in the scene are lost.
            const float f = parallaxStrength / static_cast<float>(i + 1);
            layer->transform().SetPosition({-pos.x * f, -pos.y * f, layer->transform().position().z});
        }
    }

    // waveIsCleared holds from WaveCleared until the end of StartWave's wait, so no countdown runs
    // on a wave that is still being set up.
    if (waveIsCleared || currentWave >= WaveCount()) return;
    Types::WaveGameObject* w = wavesList ? wavesList->At(currentWave) : nullptr;
    if (!w) return; // StartWave has already reported it

    const float dt = Time::deltaTime();
    for (size_t i = 0; i < w->spawns.size(); ++i) {
        Types::Spawn& s = w->spawns[i];
        // While the delay runs, spawnRateCount stands still, so the first object comes after the
        // delay and then the rate interval.
        if (s.spawnDelay > 0) {
            s.spawnDelay -= dt;
            continue;
        }
        s.spawnRateCount += dt;
        // The counter restarts at 0 instead of keeping the overshoot, so one entry spawns at most
        // one object per frame, however short its rate. An unset template leaves countTemp as it
        // is.
        if (s.countTemp >= 1 && s.spawnRateCount >= s.spawnRate && s.spawnObject.Get()) {
            s.spawnRateCount = 0;
            SpawnFrom(s);
            --s.countTemp;
        }
    }

    w->spawnTimeTemp -= dt;
    // The tag search stands last so that it runs only once the time is up and the player is alive.
    // Anything still tagged "Enemy" keeps the wave open.
    if (w->spawnTimeTemp <= 0 && !isPlayerDead && !Engine::Current().FindWithTag("Enemy")) {
        const bool boss = w->isBossLevel;
        // Moves on before either call, because WaveCleared starts whichever wave currentWave
        // names. After the last wave the index equals WaveCount(), which WaveCleared reads as
        // exhausted. w still points to the finished wave.
        ++currentWave;
        if (boss) BossDefeated();
        else WaveCleared();
    }
}

void ZARGameController::SpawnFrom(Types::Spawn& s) {
    const platform::Template* t = s.spawnObject.Get();
    if (!t) return;
    GameObject* o = Engine::Current().Instantiate(*t);
    // A fixed-position spawn stays where its template puts it. Other spawns take only x and y from
    // SpawnPosition and keep their own z.
    if (!o || s.shouldUseFixedSpawnPosition) return;
    const Vec3 at = SpawnPosition(s);
    o->transform().SetPosition({at.x, at.y, o->transform().position().z});
}

Vec3 ZARGameController::SpawnPosition(const Types::Spawn& s) const {
    if (s.spawnInside)
        return {Random::Range(moveArea.x, moveArea.width), Random::Range(moveArea.y, moveArea.height), 0};
    // Two units beyond one of the four edges, each side equally likely.
    const float r1 = Random::Value();
    // r1 chooses between the left and right edges and the top and bottom ones, and r2 chooses
    // which of the two.
    const float r2 = Random::Value();
    if (r1 > 0.5f) {
        // Reads only x and y of spawnArea, as the negative corner of an area centred on the
        // origin. With -8 and -4, x is 10 or -10 here, and y is 6 or -6 in the other case.
        const float x = r2 > 0.5f ? 2 - spawnArea.x : spawnArea.x - 2;
        return {x, Random::Range(-spawnArea.y, spawnArea.y), 0};
    }
    const float y = r2 > 0.5f ? 2 - spawnArea.y : spawnArea.y - 2;
    return {Random::Range(-spawnArea.x, spawnArea.x), y, 0};
}

// ---------------------------------------------------------------- waves

int ZARGameController::WaveCount() const { return wavesList ? wavesList->Count() : 0; }

Types::WaveGameObject* ZARGameController::CurrentWave(std::string_view caller) const {
    Types::WaveGameObject* w = wavesList ? wavesList->At(currentWave) : nullptr;
    if (!w)
        Log::Error("ZARGameController::", caller, " no wave at currentWave=", currentWave, " (", WaveCount(),
                   " waves)");
    return w;
}

void ZARGameController::WaveCleared() {
    // Once GameOver has run, a late call must not start another wave behind the game over screen.
    if (isPlayerDead) return;
    // Closes the gate in Update, so the old wave's countdowns cannot finish a second time while
    // the next wave is prepared.
    waveIsCleared = true;
    if (GameObject* b = bossDefeatScreen.Get(); b && b->activeSelf()) b->SetActive(false);

    if (currentWave < WaveCount()) {
        // currentWave already names the wave about to start, so that is the one recorded.
        if (saveProgress) SaveProgress();
        StartSequence(StartWave());
        return;
    }
    if (EndsAfterLastWave()) {
        // The game is won here: the win is counted under the last level, and a game won once goes on
        // into the repeats next time.
        LevelManager::AddWinningGame(WaveCount());
        StartSequence(Victory());
        return;
    }
    if (saveProgress) SaveProgress();
    RepeatWave();
}

// With repeatLimit 3, repeatCount 0, 1 and 2 lead to another repeat and 3 ends the level. winFirst
// makes the first pass end in victory as long as no win is recorded under the last level.
bool ZARGameController::EndsAfterLastWave() const {
    const Types::EndlessMode& e = endlessMode;
    if (!e.repeatAfterEnd || e.repeatCount >= e.repeatLimit) return true;
    return e.winFirst && e.repeatCount == 0 && LevelManager::GetNumberOfWins(WaveCount()) <= 0;
}

void ZARGameController::RepeatWave() {
    currentWave = endlessMode.repeatFromWave;
    // Raised before StartWave, which reads it for the banner text and the extra spawns.
    ++endlessMode.repeatCount;
    StartSequence(StartWave());
}

Sequence ZARGameController::StartWave() {
    // Lifts the pause BossDefeated may have set; otherwise Update would return at once and the new
    // wave would never spawn.
    isPaused = false;
    Types::WaveGameObject* w = CurrentWave("StartWave");
    if (!w) {
        // A wave index the data cannot back (a repeat start beyond the list, a missing entry): the
        // level cannot go on, so it ends as if its waves were done.
        StartSequence(Victory());
        co_return;
    }
    const int n = WaveCount();
    const int r = endlessMode.repeatCount;

    // Levels count from 1 and waves from 0, so wave index 4 is level 5. The level is marked beaten
    // and unlocked as its wave starts, not when it is cleared.
    LevelManager::levelNo = currentWave + 1;
    Log::Info("StartWave currentWave=", currentWave, " LevelManager.levelNo=", LevelManager::levelNo);
    LevelManager::SetBeaten(LevelManager::levelNo);
    LevelManager::SetUnlocked(LevelManager::levelNo);

    if (GameObject* banner = waveMessageObject.Get()) {
        banner->SetActive(true);
        // Adding n * r makes the number climb across repeats instead of starting over: with 5
        // waves, repeat 2 adds 10. The wave's own message is used on the first pass.
        const std::string text = endlessMode.repeatAfterEnd && r > 0
                                     ? platform::Str(endlessMode.waveMessagePrefix, currentWave + n * r)
                                     : w->waveMessage;
        SetChildText(waveMessageObject, "Text", text);
        if (auto* anim = banner->GetComponent<platform::Animation>()) {
            // Rewound first so that a banner still running from an earlier wave plays from its
            // beginning.
            anim->Rewind();
            anim->Play();
        }
    }
    if (levelNumberObject) SetChildText(levelNumberObject, "Text", platform::Str("LVL ", LevelManager::levelNo));

    w->Activate();
    w->spawnTimeTemp = 0;
    // In sequence, entries follow one another and spawnTimeTemp doubles as the running offset. On
    // a first pass, 4 objects at 0.5 s and then 3 at 2 s get delays of 0 and 2, and the wave lasts
    // 8 seconds.
    if (w->spawnInSequence) {
        for (Types::Spawn& s : w->spawns) {
            s.spawnDelay = w->spawnTimeTemp;
            w->spawnTimeTemp += s.spawnRate * static_cast<float>(s.count);
            if (r > 0) s.count += r * endlessMode.spawnIncrease;
            s.countTemp = s.count;
        }
    } else {
        w->spawnTimeTemp = w->spawnTime;
        for (Types::Spawn& s : w->spawns) {
            // Without a sequence the entries run side by side, each spread evenly over spawnTime.
            // The count has to grow before the rate is computed: 30 seconds with 10 objects gives
            // one every 3 seconds, and with 15 one every 2.
            if (r > 0) s.count += r * endlessMode.spawnIncrease;
            s.spawnRate = w->spawnTime / static_cast<float>(s.count);
            s.countTemp = s.count;
        }
    }
    DropInitialItems();
    if (audioWave.IsSet()) PlaySound(audioWave);

    // Gives the banner half a second of game time before Update may begin to spawn and count down.
    co_await platform::WaitFor(WaitASec(0.5f));
    waveIsCleared = false;
}

void ZARGameController::DropInitialItems() {
    Types::WaveGameObject* w = CurrentWave("DropInitialItems");
    if (!w) return;
    const Vec3 here = transform().position();
    for (const platform::TemplateRef& item : w->initialDropItems) {
        const platform::Template* t = item.Get();
        if (!t) continue;
        GameObject* o = Engine::Current().Instantiate(*t, here, platform::Quat{});
        if (!o) continue;
        // Stays 2 units inside the movement area, whose width and height are its far corner: the
        // default area gives x from -6 to 6 and y from -2 to 2.
        const float x = Random::Range(moveArea.x + 2, moveArea.width - 2);
        const float y = Random::Range(moveArea.y + 2, moveArea.height - 2);
        o->transform().SetPosition({x, y, here.z});
    }
}

// ---------------------------------------------------------------- boss, victory, defeat

void ZARGameController::BossDefeated() {
    GameEventManager::TriggerBossDefeat();
    // Stops only this controller's Update. The time scale is left alone, so the delayed call below
    // still comes due.
    if (bossDefeatScreen) isPaused = true;
    Invoke("ShowBossDefeatScreen", 4);
}

// currentWave already names the next wave here, so a later WaveCleared hides this screen and
// carries on from there.
void ZARGameController::ShowBossDefeatScreen() {
    GameObject* screen = bossDefeatScreen.Get();
    if (!screen) return;
    screen->SetActive(true);
    MoveToCentre(*screen);
    Deactivate(optionsButton);
    Deactivate(inventoryMenu);
}

Sequence ZARGameController::WaitASec(float time) { co_await platform::WaitSeconds{time}; }

// Runs from first sound to second sound to screen to GameOver. Without a victoryScreen it ends
// after the second sound. Without an Animation on the screen there is no length to wait for and
// the screen is hidden again at once.
Sequence ZARGameController::Victory() {
    PlaySound(victorySound);
    co_await platform::WaitFor(WaitASec(1));
    PlaySound(victorySound2);
    GameObject* screen = victoryScreen.Get();
    if (!screen) co_return;
    screen->SetActive(true);
    MoveToCentre(*screen);
    GameEventManager::TriggerGameOverWin();
    if (auto* anim = screen->GetComponent<platform::Animation>())
        co_await platform::WaitFor(WaitASec(anim->clip.length()));
    Deactivate(victoryScreen);
    // A won run must not be resumed: with its keys gone, the next LoadProgress falls back to
    // repeat 0 and score 0.
    if (saveProgress) ClearProgress();
    GameOver();
}

// Unlike Victory it leaves the saved run in place, so the next start can take up the last save.
Sequence ZARGameController::Defeat() {
    co_await platform::WaitFor(WaitASec(1));
    GameObject* screen = defeatScreen.Get();
    if (!screen) co_return;
    screen->SetActive(true);
    MoveToCentre(*screen);
    PlaySound(gameOverSound);
    PlaySound(gameOverSound2);
    GameEventManager::TriggerGameOverLost();
    auto* anim = screen->GetComponent<platform::Animation>();
    if (!anim) {
        Deactivate(defeatScreen);
        GameOver();
        co_return;
    }
    co_await platform::WaitFor(WaitASec(anim->clip.length()));
    Deactivate(defeatScreen);
    GameOver();
}

void ZARGameController::GameOver() {
    // Only the first call counts. The flag set below also keeps Update from ending a wave and
    // WaveCleared from starting one.
    if (isPlayerDead) return;
    if (GameObject* stats = Engine::Current().Find("Stats")) stats->SetActive(false);
    Log::Info("ZARGameController::GameOver calling TriggerGameOverLost");
    isPlayerDead = true;
    // The best score of the whole game lives under level 1, whatever level was played.
    if (static_cast<float>(LevelManager::GetBestScore(1)) < static_cast<float>(score))
        LevelManager::SaveIfHighScore(1, score);

    GameObject* screen = gameOverScreen.Get();
    if (!screen) return;
    screen->SetActive(true);
    // The boss screen is centred on the same spot and may still be up, so it is taken away first.
    Deactivate(bossDefeatScreen);
    MoveToCentre(*screen);
    SetChildText(gameOverScreen, "Base/Score", platform::Str(score));
    screen->SendMessage("GetInFocus");
    Deactivate(optionsButton);
    Deactivate(inventoryMenu);
}

// ---------------------------------------------------------------- score, pause, options

void ZARGameController::AddScore(int addValue) {
    // Multiplied in single precision and truncated towards zero; kept inside the int range.
    const float add = scoreMultiplier * static_cast<float>(addValue);
    // A double holds every int exactly, so a large score loses no digits in the sum. With
    // multiplier 1.5, adding 25 gives 37.5 and so 37 points.
    double sum = static_cast<double>(score);
    // A product that is infinite or not a number adds nothing.
    if (std::isfinite(add)) sum += std::trunc(static_cast<double>(add));
    // Clamped before the cast, because converting a double outside the int range is undefined.
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    score = static_cast<int>(sum);
    SetChildText(scoreObject, "Text", NumberFormat::Custom(score, leadingZeroes));
    if (GameObject* bar = topBarObject.Get())
        bar->SendMessage("SetScore", platform::MessageArg(score), platform::SendOptions::DontRequireReceiver);
}

void ZARGameController::SetScoreMultiplier(float setValue) { scoreMultiplier = setValue; }

void ZARGameController::PauseGame() {
    // The flag stops Update, and time scale 0 also holds the sequences that wait in game time.
    isPaused = true;
    Time::SetTimeScale(0);
}

void ZARGameController::UnpauseGame() {
    isPaused = false;
    Time::SetTimeScale(gameSpeed);
}

void ZARGameController::GameSpeed(float setValue) {
    // Remembered so that UnpauseGame and ToggleOptions resume at this speed instead of at 1.
    gameSpeed = setValue;
    Time::SetTimeScale(setValue);
}

void ZARGameController::ToggleOptions() {
    isPaused = !isPaused;
    Time::SetTimeScale(Time::timeScale() > 0 ? 0 : gameSpeed);
    if (GameObject* options = optionsScreen.Get()) {
        MoveToCentre(*options);
        // Both messages reach the overlay while it is active: after it is switched on, and before
        // it is switched off.
        if (isPaused) {
            options->SetActive(true);
            options->SendMessage("GetInFocus");
        } else {
            options->SendMessage("GetOutOfFocus");
            options->SetActive(false);
        }
    }
    // The inventory gets the opposite message, so the overlay and the inventory do not hold the
    // focus together.
    if (GameObject* inventory = inventoryMenu.Get()) inventory->SendMessage(isPaused ? "GetOutOfFocus" : "GetInFocus");
}

// ---------------------------------------------------------------- saved run

std::string ZARGameController::Key(std::string_view word) const {
    // The scene name in front keeps the runs of different scenes apart: scene "Space" and word
    // "score" give "Spacescore".
    return platform::Str(Engine::Current().CurrentSceneName(), word);
}

// Looked up on each call and null once the ship is destroyed or has no ZARPlayer, so callers must
// test the result.
ZARPlayer* ZARGameController::Player() const {
    GameObject* p = playerObject.Get();
    if (!p || p->IsDestroyed()) return nullptr;
    return p->GetComponent<ZARPlayer>();
}

void ZARGameController::SaveProgress() {
    // The ship destroys itself some time after its death: without it there is no run worth keeping.
    ZARPlayer* player = Player();
    // Written as a negated comparison so that a health that is not a number is refused too. The
    // previous save then stays as it was.
    if (!player || !(player->health > 0)) return;
    Preferences::SetInt(Key("currentWave"), currentWave);
    Preferences::SetInt(Key("repeatCount"), endlessMode.repeatCount);
    Preferences::SetInt(Key("score"), score);
    Preferences::SetFloat(Key("speed"), player->speed);
    Preferences::SetInt(Key("weapon"), player->weaponIndex);
    for (SavedRunPart* part : RunParts())
        if (part) Preferences::SetInt(Key(part->RunKeyWord()), part->RunValue());
}

void ZARGameController::LoadProgress() {
    currentWave = Preferences::GetInt(Key("currentWave"), 0);
    endlessMode.repeatCount = Preferences::GetInt(Key("repeatCount"), 0);
    score = Preferences::GetInt(Key("score"), 0);
    // Adds nothing; it only redraws the restored score in its format.
    AddScore(0);
    if (ZARPlayer* player = Player()) {
        player->speed = Preferences::GetFloat(Key("speed"), player->speed);
        player->weaponIndex = Preferences::GetInt(Key("weapon"), 0);
    }
    // Each part's current value is the default, so a part with no saved key is handed back what it
    // already has.
    for (SavedRunPart* part : RunParts())
        if (part) part->RestoreRun(Preferences::GetInt(Key(part->RunKeyWord()), part->RunValue()));
}

std::array<SavedRunPart*, 2> ZARGameController::RunParts() const {
    GameObject* background = Engine::Current().Find("Background");
    std::array<SavedRunPart*, 2> parts{background ? background->GetComponent<SavedRunPart>() : nullptr,
                                       GetComponent<SavedRunPart>()};
    if (parts[0] == parts[1]) parts[1] = nullptr; // the controller's own object named "Background"
    return parts;
}

void ZARGameController::ClearProgress() {
    // Has to cover the words SaveProgress writes, including those from the run parts. A word
    // missing here would outlive the win and be loaded into the next run.
    for (const char* word : {"currentWave", "repeatCount", "score", "speed", "weapon", "backgroundColor", "itemIndex"})
        Preferences::DeleteKey(Key(word));
}

// ---------------------------------------------------------------- helpers

void ZARGameController::SetChildText(const platform::ObjectRef& holder, std::string_view path,
                                     const std::string& text) const {
    // A missing holder, child or text component is passed over silently, because several of the
    // displays are optional. The path may go down levels, as "Base/Score" does.
    GameObject* o = holder.Get();
    if (!o) return;
    platform::Transform* t = o->transform().Find(path);
    if (!t) return;
    if (auto* mesh = t->gameObject().GetComponent<platform::TextRenderer>()) mesh->SetText(text);
}

void ZARGameController::PlaySound(const platform::AudioClipRef& clip) const {
    if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(clip);
}

} // namespace ZAR
