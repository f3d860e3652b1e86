#pragma once
// Pops an enemy's points up where it dies: watches the level's enemies and, in the frame one turns
// dead, brings a popup from `popupTemplate` forward at its place with the points the kill gave.
// Enemies that leave the screen alive give nothing and pop nothing.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/TemplateRef.h"

class EnemyScorePopups : public platform::Component {
    NR_COMPONENT(EnemyScorePopups, platform::Component)
public:
    std::string enemyTag = "Enemy";
    platform::TemplateRef popupTemplate;

    void LateUpdate() override;

private:
    void Pop(platform::GameObject& enemy, int points);
    std::vector<platform::GameObject*> found;  // this frame's look only
    std::vector<platform::ObjectRef> alive, stillAlive;
    bool warned = false;
};
