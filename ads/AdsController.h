#pragma once
// The scene-surviving ads object: one live instance (Instance()); a copy that a later scene brings
// destroys its own object on creation.
#include "platform/Component.h"
#include "platform/Handle.h"

class AdsController : public platform::Component {
    NR_COMPONENT(AdsController, platform::Component)
public:
    static platform::Ref<AdsController> _instance;
    static inline bool isAdVisible = false; // nothing reads it

    // Null when none lives.
    static AdsController* Instance();

    ~AdsController() override;

    void Awake() override;
    void Start() override {}
};
