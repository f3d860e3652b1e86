/*
 * Writes one level's play count and win rate into two child texts when the UpdateWinRate message
 * arrives.
 */
#include "widgets/DifficultyButton.h"

#include <string>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/render/TextRenderer.h"
#include "progress/LevelManager.h"
#include "progress/NumberFormat.h"

using namespace platform;

void DifficultyButton::Reflect(TypeBuilder<DifficultyButton>& b) {
    b.Field<&DifficultyButton::difficultyLevel>().Message<&DifficultyButton::UpdateWinRate>("UpdateWinRate");
}

namespace {
// A missing child or text renderer is skipped silently, so a button may have just one of the
// texts.
void Show(const Component& c, std::string_view child, std::string text) {
    if (Transform* t = c.transform().Find(child))
        if (auto* r = t->gameObject().GetComponent<TextRenderer>()) r->SetText(std::move(text));
}
} // namespace

void DifficultyButton::UpdateWinRate() {
    int games = LevelManager::GetNumberOfGamesPlayed(difficultyLevel);
    int wins = LevelManager::GetNumberOfWins(difficultyLevel);
    // Keeps the division below from a zero divisor, and blanks both texts so no old figures
    // remain.
    if (games <= 0) {
        Show(*this, "RatioText", "");
        Show(*this, "PercentText", "");
        return;
    }
    // The 100.0 forces floating point: 3 wins in 8 games give 37.5, not 37.
    double rate = wins * 100.0 / games;
    Show(*this, "RatioText", std::to_string(games) + (games < 2 ? " PLAY" : " PLAYS"));
    Show(*this, "PercentText", "WIN RATE:" + NumberFormat::Custom(rate, "#,0") + "%");
}
