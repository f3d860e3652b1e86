#pragma once
// A text that counts a number from one value to another over a time, ticking a sound at every newly
// shown value, and tells its listeners "OnCountingCompleted" (with itself) once the target is reached.
// It shows the value on its own object's plain and styled text meshes, whichever are there. Sounds go
// through its object's audio source, when it has one, and are skipped while the sound switch is off.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/StyledText.h"
#include "platform/render/TextMesh.h"

class CountingText : public platform::Component {
    NR_COMPONENT(CountingText, platform::Component)
public:
    int targetValue = 0, currentValue = 0, initialValue = 0;
    float timeInSeconds = 0;
    platform::Ref<platform::StyledText> textETM;
    platform::Ref<platform::TextMesh> textMesh;
    std::vector<platform::ObjectRef> listeners;
    platform::AudioClipRef endCountingAudioClip, countingAudioClip;

    void Start() override;

    void SetText(const std::string& text);
    void AddListener(platform::GameObject* listener);
    virtual void StartCounting(int initial, int target, float time, const std::string& countSuffix);
    virtual void onTweenCompleteCallBack();
    virtual void onTweenUpdateCallBack(int v);

protected:
    // Taken when first needed, so that a counter without listeners still sounds.
    void PlayClip(const platform::AudioClipRef& clip);
    std::string suffix, prefix;

private:
    platform::Ref<platform::AudioSource> audioSource;
    bool listenersCreated = false;
};
