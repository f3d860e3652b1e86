#pragma once
// Blends its renderer's material from the texture it shows ("_MainTex") to another ("_Texture2") by
// raising "_Blend" from 0 to 1 at BlendSpeed a second; the new texture then becomes the main one.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class CrossFade : public platform::Component {
    NR_COMPONENT(CrossFade, platform::Component)
public:
    std::string newTexture;
    platform::Vec2 newOffset{0, 0}, newTiling{1, 1};
    float BlendSpeed = 3;
    bool trigger = false;
    float fader = 0;

    void Update() override;
    void CrossFadeTo(const std::string& texture, platform::Vec2 offset, platform::Vec2 tiling);
};
