/*
 * Adds picked-up carrots to the balance kept by LevelManager and redraws the counter from that
 * balance, not from collected.
 */
#include "gameplay/ZARCarrots.h"

#include <string>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/render/TextRenderer.h"
#include "progress/LevelManager.h"

using namespace platform;

namespace ZAR {

void ZARCarrots::Reflect(TypeBuilder<ZARCarrots>& b) {
    b.Field<&ZARCarrots::counterObject>().Field<&ZARCarrots::collected>();
    b.Message<&ZARCarrots::AddCarrots>("AddCarrots");
}

void ZARCarrots::Start() { Show(); }

void ZARCarrots::AddCarrots(int count) {
    // Zero and negative counts are dropped, so this method cannot lower the balance or collected.
    if (count <= 0) return;
    collected += count;
    LevelManager::AddCoins(count);
    Log::Info("ZARCarrots::AddCarrots ", count, " balance=", LevelManager::GetAvailableCoins());
    Show();
}

void ZARCarrots::Show() const {
    // The counter, its child or its text renderer may be missing; the carrots are still added and
    // just not shown.
    GameObject* o = counterObject.Get();
    Transform* t = o ? o->transform().Find("Text") : nullptr;
    if (auto* text = t ? t->gameObject().GetComponent<TextRenderer>() : nullptr)
        text->SetText(std::to_string(LevelManager::GetAvailableCoins()));
}

} // namespace ZAR
