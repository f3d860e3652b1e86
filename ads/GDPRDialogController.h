#pragma once
// The consent question: asks once whether ads may be personalised, stores the answer ("GDPR_npa":
// "pa" or "npa"), hands it to the ad controller and tells every scene object ("OnGDPRChanged" with
// the choice). The wording and whether the question applies at all come from a small XML document on
// the maker's service; without it the template's own wording is shown. Instantiated on demand from
// the template "GDPRDialogController" (CreateInstance); destroys itself when done.
//
// When the document says the question does not apply, no choice is ever made or sent. The waiting
// side learns it from questionDoesNotApply and the message "OnGDPRNotRequired" to every scene object;
// IsQuestionSettled() answers whether anyone still has to wait.
#include <memory>
#include <string>

#include "ads/GDPRDialog.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/anim/Animator.h"

class GDPRDialogController : public platform::Component {
    NR_COMPONENT(GDPRDialogController, platform::Component)
public:
    static constexpr const char* kTemplateName = "GDPRDialogController";
    static constexpr const char* kChoiceKey = "GDPR_npa";
    static constexpr const char* kNoChoice = "-1";
    static constexpr const char* kDocumentPath = "/gdpr/cst.xml";
    static constexpr const char* kUserAgent = "NovaRaider/0.1";
    static constexpr float kTimeoutSeconds = 2.0f;
    // The wording is a few hundred bytes; anything near this is not a consent document.
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 10;
    static constexpr float kShowDelaySeconds = 0.5f;
    static constexpr float kSelfDestructSeconds = 1.0f;

    platform::Ref<GDPRDialog> gdprDialog1;
    platform::Ref<GDPRDialog> gdprDialog2;
    static std::string gdprChoice;
    static bool playerHasMadeChoice;
    static bool isVisible;
    static std::string titleText, text1, text2, yesText, noText;
    static std::string learnMoreURL;
    static platform::Ref<GDPRDialogController> instance;
    // The fetched document said the question does not apply to this player (this run).
    static bool questionDoesNotApply;
    platform::Ref<platform::Animator> blackAreaAnimator;
    bool alwaysShow = false;
    std::string url; // empty: DefaultUrl() when the fetch starts

    static void CreateInstance(bool alwaysShow);
    static bool CheckIfPlayerHasMadeChoice();
    // A choice is stored or the question does not apply: nothing more will come.
    static bool IsQuestionSettled() { return playerHasMadeChoice || questionDoesNotApply; }
    // The wording document on the maker's service; empty without a service address.
    static std::string DefaultUrl();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckIfShouldAutoShowDialog();
    void ShowDialog();
    void OnGDPRYes();
    void OnGDPRNo();
    void OnGDPR2Agree();
    void OnGDPR2Back();
    void OnLearnMoreButtonClicked();
    void BroadcastChoice();
    void InitiateSelfDestruct();
    void SelfDestruct();
    platform::Sequence GetText();

private:
    void ApplyDocument(const std::string& body);
    void SetTexts();
    platform::Animator* BlackArea();
};
