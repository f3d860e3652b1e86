/*
 * Lets a tween drive a number shown as text. StartCounting stores the range and starts the tween,
 * which reports back by message: onTweenUpdateCallBack shows and ticks each new value,
 * onTweenCompleteCallBack plays the end clip and informs the listeners. SetText and PlayClip look
 * up their components on demand, so neither depends on Start having run.
 */
#include "widgets/CountingText.h"

#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tween.h"

using namespace platform;

// The two message names have to match the strings StartCounting gives the tween, or its calls find
// no receiver.
void CountingText::Reflect(TypeBuilder<CountingText>& b) {
    b.Field<&CountingText::targetValue>()
        .Field<&CountingText::currentValue>()
        .Field<&CountingText::initialValue>()
        .Field<&CountingText::timeInSeconds>()
        .Field<&CountingText::listeners>()
        .Field<&CountingText::endCountingAudioClip>()
        .Field<&CountingText::countingAudioClip>()
        .Message<&CountingText::onTweenUpdateCallBack>("onTweenUpdateCallBack")
        .Message<&CountingText::onTweenCompleteCallBack>("onTweenCompleteCallBack");
}

void CountingText::Start() {
    textETM = GetComponent<StyledText>();
    textMesh = GetComponent<TextMesh>();
    SetText("0");
}

void CountingText::SetText(const std::string& text) {
    // A counter started in the frame it was made is shown before its Start.
    if (!textMesh) textMesh = GetComponent<TextMesh>();
    if (!textETM) textETM = GetComponent<StyledText>();
    if (TextMesh* plain = textMesh.Get()) plain->SetText(text);
    if (StyledText* styled = textETM.Get()) styled->SetText(text);
}

void CountingText::AddListener(GameObject* listener) {
    // The flag makes the audio lookup and its log line happen for the first listener only.
    if (!listenersCreated) {
        listenersCreated = true;
        audioSource = GetComponent<AudioSource>();
        Log::Info("audioSource=", audioSource ? Str(gameObject().name, " (AudioSource)") : std::string("null"));
    }
    listeners.emplace_back(listener);
}

void CountingText::StartCounting(int initial, int target, float time, const std::string& countSuffix) {
    // Setting currentValue first means an update equal to the initial value changes nothing:
    // counting from 10 to 12, an update of 10 is ignored, and 11 is shown and ticks.
    currentValue = initialValue = initial;
    targetValue = target;
    suffix = countSuffix;
    timeInSeconds = time;
    Tween::ValueTo(gameObject(), static_cast<float>(initial), static_cast<float>(target),
                   {.time = time, .onUpdate = "onTweenUpdateCallBack", .onComplete = "onTweenCompleteCallBack"});
}

void CountingText::onTweenUpdateCallBack(int v) {
    // Several frames can bring the same whole number; without this check each of them would tick.
    if (v == currentValue) return;
    PlayClip(countingAudioClip);
    currentValue = v;
    SetText(std::to_string(v) + suffix);
}

void CountingText::onTweenCompleteCallBack() {
    // The end clip starts before any listener is told. Listeners whose object is gone are skipped,
    // and one added during the loop is still reached, since the size is read on each pass.
    PlayClip(endCountingAudioClip);
    // By index: a listener may add another while it is told.
    for (size_t i = 0; i < listeners.size(); ++i)
        if (GameObject* listener = listeners[i].Get())
            listener->SendMessage("OnCountingCompleted", MessageArg(static_cast<Component*>(this)),
                                  SendOptions::DontRequireReceiver);
    Log::Info("onTweenCompleteCallBack");
}

void CountingText::PlayClip(const AudioClipRef& clip) {
    if (!clip) return;
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    AudioSource* source = audioSource.Get();
    if (!source) return;
    // Only a manager that exists and is off silences the clip; with no manager it plays.
    if (SoundFxManager* sound = SoundFxManager::GetInstance(); sound && !sound->IsOn()) return;
    source->PlayOneShot(clip);
}
