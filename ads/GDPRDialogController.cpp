/*
 * Carries the consent question from creation to its own destruction. Start runs GetText, which
 * fetches the wording and passes it to ApplyDocument; most outcomes, failures included, lead to
 * CheckIfShouldAutoShowDialog, which shows the dialog or removes it. The button handlers set
 * gdprChoice, but only OnGDPRYes and OnGDPR2Agree go on to BroadcastChoice, which stores and
 * spreads it. The choice, the texts and the flags are static, so they outlive the instance and can
 * be read without one.
 */
#include "ads/GDPRDialogController.h"

#include <vector>

#include "ads/AdMobController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/render/TextRenderer.h"
#include "platform/web/ServiceEndpoint.h"
#include "platform/web/WebRequest.h"
#include "platform/web/XmlDocument.h"
#include "widgets/GenericButton.h"

using namespace platform;

// May hold "npa" before the player has agreed on the second page; playerHasMadeChoice tells
// whether the value counts as an answer.
std::string GDPRDialogController::gdprChoice = GDPRDialogController::kNoChoice;
bool GDPRDialogController::playerHasMadeChoice = false;
bool GDPRDialogController::isVisible = false;
std::string GDPRDialogController::titleText, GDPRDialogController::text1, GDPRDialogController::text2,
    GDPRDialogController::yesText, GDPRDialogController::noText;
std::string GDPRDialogController::learnMoreURL;
Ref<GDPRDialogController> GDPRDialogController::instance;
bool GDPRDialogController::questionDoesNotApply = false;

// Invoke and the message calls find methods by these texts, so renaming "ShowDialog" or
// "SelfDestruct" means changing the Invoke calls too.
void GDPRDialogController::Reflect(TypeBuilder<GDPRDialogController>& b) {
    b.Field<&GDPRDialogController::gdprDialog1>()
        .Field<&GDPRDialogController::gdprDialog2>()
        .Field<&GDPRDialogController::blackAreaAnimator>()
        .Field<&GDPRDialogController::alwaysShow>()
        .Field<&GDPRDialogController::url>()
        .Message<&GDPRDialogController::ShowDialog>("ShowDialog")
        .Message<&GDPRDialogController::SelfDestruct>("SelfDestruct")
        .Message<&GDPRDialogController::OnGDPRYes>("OnGDPRYes")
        .Message<&GDPRDialogController::OnGDPRNo>("OnGDPRNo")
        .Message<&GDPRDialogController::OnGDPR2Agree>("OnGDPR2Agree")
        .Message<&GDPRDialogController::OnGDPR2Back>("OnGDPR2Back")
        .Message<&GDPRDialogController::OnLearnMoreButtonClicked>("OnLearnMoreButtonClicked")
        .Message<&GDPRDialogController::GetText>("GetText");
}

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t a = s.find_first_not_of(ws);
    // Text of nothing but white space gives an empty string; without this test the substr below
    // would start at npos and throw.
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Breaks a paragraph at spaces so that lines stay near `columns` bytes; the text renderer does not wrap.
std::string Wrap(const std::string& text, size_t columns) {
    // Copies word by word, counting the current line from lineStart. With 46 columns, a line of 40
    // bytes takes a 5-byte word (40 + 1 + 5 = 46) but a 6-byte word goes to the next line. A word
    // longer than the limit stays whole on its own line. The count is in bytes, so text with
    // multi-byte characters breaks earlier than it looks.
    std::string out;
    size_t lineStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        size_t lineLength = out.size() - lineStart;
        if (lineLength > 0 && lineLength + 1 + word.size() > columns) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out += word;
        // A line break in the source is kept, and two in a row leave a blank line, because the
        // empty word between them adds nothing at a line start.
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        // Steps over the separator; after the last word i becomes size + 1, which ends the loop.
        i = end + 1;
    }
    return out;
}

// A missing page, child or renderer is passed over, so a template without one of them still gets
// its other texts.
void SetChildText(GDPRDialog* page, std::string_view path, const std::string& text) {
    if (!page) return;
    if (Transform* t = page->transform().Find(path))
        if (auto* r = t->gameObject().GetComponent<TextRenderer>()) r->SetText(text);
}

// A caption through its button, so that the button's own label does not write it over when the page is
// first shown.
void SetButtonText(GDPRDialog* page, std::string_view path, const std::string& text) {
    if (!page) return;
    Transform* t = page->transform().Find(path);
    if (!t) return;
    if (auto* b = t->gameObject().GetComponent<GenericButton>()) b->SetText(text);
    // Written to the label as well, so the caption also arrives where the object has no
    // GenericButton.
    if (Transform* label = t->Find("Text"))
        if (auto* r = label->gameObject().GetComponent<TextRenderer>()) r->SetText(text);
}

} // namespace

std::string GDPRDialogController::DefaultUrl() { return ServiceEndpoint::Current().Url(kDocumentPath); }

void GDPRDialogController::CreateInstance(bool alwaysShow) {
    Log::Info("GDPRDialogController::CreateInstance alwaysShow ", alwaysShow);
    // One dialog at a time: while an instance lives, a second call changes nothing, not even its
    // alwaysShow.
    if (instance) return;
    Engine& engine = Engine::Current();
    const Template* t = engine.LoadTemplate(kTemplateName);
    if (!t) {
        Log::Warning("GDPRDialogController::CreateInstance: no template \"", kTemplateName, "\"");
        return;
    }
    GameObject* o = engine.Instantiate(*t);
    auto* c = o ? o->GetComponent<GDPRDialogController>() : nullptr;
    if (!c) {
        Log::Warning("GDPRDialogController::CreateInstance: the template has no GDPRDialogController");
        return;
    }
    instance = c;
    // Awake does not read this; CheckIfShouldAutoShowDialog does, so it has to be set before the
    // sequence from Start gets there.
    c->alwaysShow = alwaysShow;
}

// Needs no instance: it refreshes the two static fields from the preferences, and so also replaces
// a "npa" that was never confirmed.
bool GDPRDialogController::CheckIfPlayerHasMadeChoice() {
    gdprChoice = Preferences::GetString(kChoiceKey, kNoChoice);
    // A damaged store must not stand for an answer: anything but the two answers asks again.
    if (gdprChoice != kNoChoice && gdprChoice != "pa" && gdprChoice != "npa") {
        Log::Warning("GDPRDialogController: the stored choice is neither pa nor npa; asking again");
        gdprChoice = kNoChoice;
    }
    playerHasMadeChoice = gdprChoice != kNoChoice;
    Log::Info("GDPRDialogController::CheckIfPlayerHasMadeChoice returning ", playerHasMadeChoice);
    return playerHasMadeChoice;
}

void GDPRDialogController::Awake() {
    Log::Info("GDPRDialogController::Awake");
    CheckIfPlayerHasMadeChoice();
    // References set in the template win; the lookup by child name only fills the empty ones.
    if (!gdprDialog1)
        if (Transform* t = transform().Find("GDPRDialog1")) gdprDialog1 = t->gameObject().GetComponent<GDPRDialog>();
    if (!gdprDialog2)
        if (Transform* t = transform().Find("GDPRDialog2")) gdprDialog2 = t->gameObject().GetComponent<GDPRDialog>();
    // Both pages must be out of sight until ShowDialog, which comes after the fetch and its delay.
    if (GDPRDialog* p = gdprDialog1.Get()) p->Hide();
    if (GDPRDialog* p = gdprDialog2.Get()) p->Hide();
    BlackArea();
    Log::Info("playerHasMadeChoice=", playerHasMadeChoice);
}

// Looks among its own children first, then through the whole scene, and keeps what it finds. The
// result can still be null, so callers test it.
Animator* GDPRDialogController::BlackArea() {
    if (!blackAreaAnimator) {
        GameObject* area = nullptr;
        if (Transform* t = transform().Find("BlackArea")) area = &t->gameObject();
        if (!area) area = Engine::Current().Find("BlackArea");
        if (area) blackAreaAnimator = area->GetComponent<Animator>();
    }
    return blackAreaAnimator.Get();
}

void GDPRDialogController::Start() { StartSequence(GetText()); }

// A sequence: it pauses at co_await while the request runs and goes on in a later frame. Each
// failure still calls CheckIfShouldAutoShowDialog, so a player without a network is asked in the
// template's wording.
Sequence GDPRDialogController::GetText() {
    if (url.empty()) url = DefaultUrl();
    if (url.empty()) {
        Log::Warning("GDPRDialogController::GetText no web service address; the built-in wording is used");
        CheckIfShouldAutoShowDialog();
        co_return;
    }
    auto request = WebRequest::Get(url, {{"Accept", "*/*"}, {"User-Agent", kUserAgent}}, kTimeoutSeconds,
                                   kMaxDocumentBytes);
    co_await WaitDone(request);
    if (!request->Succeeded()) {
        Log::Info("GDPRDialogController::GetText ", request->Error());
        CheckIfShouldAutoShowDialog();
        co_return;
    }
    ApplyDocument(request->Text());
}

void GDPRDialogController::ApplyDocument(const std::string& body) {
    // Outside input: the XML reader refuses document types, expands no entities and caps the size.
    XmlDocument doc = XmlDocument::Parse(body, kMaxDocumentBytes);
    if (!doc.Ok()) {
        Log::Info("GDPRDialogController::GetText exception ", doc.Error());
        CheckIfShouldAutoShowDialog();
        return;
    }
    // Collects all five texts before touching the static fields, so the wording is taken whole or
    // not at all: if only noText is missing, the loop returns at i = 4 and titleText keeps its old
    // value.
    std::string texts[5];
    const char* names[5] = {"titleText", "text1", "text2", "yesText", "noText"};
    for (int i = 0; i < 5; ++i) {
        XmlDocument::Lookup l = doc.FirstText(names[i]);
        if (!l) {
            Log::Info("GDPRDialogController::GetText exception ", l.error);
            CheckIfShouldAutoShowDialog();
            return;
        }
        texts[i] = Trim(*l.text);
    }
    titleText = texts[0];
    text1 = texts[1];
    text2 = texts[2];
    yesText = texts[3];
    noText = texts[4];
    Log::Info("titleText=", titleText, " text1 = ", text1, " text2=", text2);
    SetTexts();
    XmlDocument::Lookup check = doc.FirstText("enableCheck");
    // A document without this entry is treated as if the question applied. The new wording is
    // already in place by then.
    if (!check) {
        Log::Info("GDPRDialogController::GetText exception ", check.error);
        CheckIfShouldAutoShowDialog();
        return;
    }
    // The comparison is exact after trimming: " yes " passes, while "Yes" or an empty text takes
    // the path below.
    if (Trim(*check.text) == "yes") {
        CheckIfShouldAutoShowDialog();
        return;
    }
    // The question does not apply: the dialog stays hidden and stores nothing, but whoever waits for
    // the choice is told that none is coming.
    questionDoesNotApply = true;
    Log::Info("GDPRDialogController::GetText the question does not apply");
    // Sent after the flag is set, so a receiver that calls IsQuestionSettled() already gets true.
    Engine::Current().SendMessageToAll("OnGDPRNotRequired", {}, SendOptions::DontRequireReceiver);
}

void GDPRDialogController::SetTexts() {
    GDPRDialog* page1 = gdprDialog1.Get();
    SetChildText(page1, "TitleText", titleText);
    SetChildText(page1, "Text", Wrap(text1, 46));
    SetButtonText(page1, "YesButton", yesText);
    SetButtonText(page1, "NoButton", noText);
    SetChildText(gdprDialog2.Get(), "Text", Wrap(text2, 46));
}

// Asks when no valid answer is stored or alwaysShow is set; otherwise the dialog has no work left
// and removes itself.
void GDPRDialogController::CheckIfShouldAutoShowDialog() {
    Log::Info("GDPRDialogController::CheckIfShouldAutoShowDialog");
    bool awaiting = !playerHasMadeChoice;
    Log::Info("awaitingGDPRChoice=", awaiting, " alwaysShow=", alwaysShow);
    if (awaiting || alwaysShow) Invoke("ShowDialog", kShowDelaySeconds);
    else SelfDestruct();
}

void GDPRDialogController::ShowDialog() {
    Log::Info("GDPRDialogController::ShowDialog");
    if (Animator* a = BlackArea()) a->SetTrigger("Running");
    if (GDPRDialog* p = gdprDialog1.Get()) p->Show();
    Log::Info("ShowDialog");
    // Opens the gate for keys in GDPRDialogButtons::Update and makes PolicyLink ignore its
    // buttons.
    isVisible = true;
}

void GDPRDialogController::OnGDPRYes() {
    gdprChoice = "pa";
    if (GDPRDialog* p = gdprDialog1.Get()) p->Hide();
    BroadcastChoice();
    InitiateSelfDestruct();
}

// The refusal is only held in memory here. Storing waits for OnGDPR2Agree, so a player who quits
// on the second page is asked again next time.
void GDPRDialogController::OnGDPRNo() {
    gdprChoice = "npa";
    if (GDPRDialog* p = gdprDialog1.Get()) p->Hide();
    if (GDPRDialog* p = gdprDialog2.Get()) p->Show();
}

void GDPRDialogController::OnGDPR2Agree() {
    if (GDPRDialog* p = gdprDialog2.Get()) p->Hide();
    BroadcastChoice();
    InitiateSelfDestruct();
}

// Leaves gdprChoice at "npa"; the next answer on the first page overwrites it.
void GDPRDialogController::OnGDPR2Back() {
    if (GDPRDialog* p = gdprDialog1.Get()) p->Show();
    if (GDPRDialog* p = gdprDialog2.Get()) p->Hide();
}

// Opens nothing itself and leaves the dialog up; PolicyLink answers the message by opening the
// page.
void GDPRDialogController::OnLearnMoreButtonClicked() {
    Engine::Current().SendMessageToAll("OnGDPRLearnMoreClicked", {}, SendOptions::DontRequireReceiver);
}

void GDPRDialogController::BroadcastChoice() {
    Log::Info("GDPRDialogController::BroadcastChoice");
    Preferences::SetString(kChoiceKey, gdprChoice);
    // The ad controller gets the choice before the old ads are dropped and before the scene hears
    // of it, so an ad requested by a receiver of "OnGDPRChanged" comes after the new setting.
    AdMobController::SetConsent(gdprChoice);
    playerHasMadeChoice = true;
    std::vector<GameObject*> objects;
    Engine::Current().AllActiveObjects(objects);
    AdMobController::DisposeAllAds();
    std::vector<ObjectRef> targets(objects.begin(), objects.end());
    // A copy, so that every receiver gets the same value even if one of them changes the static
    // field.
    const std::string choice = gdprChoice;
    // A receiver may destroy other objects while the loop runs; their handles then give null and
    // are skipped.
    for (const ObjectRef& o : targets)
        if (GameObject* g = o.Get()) g->SendMessage("OnGDPRChanged", MessageArg(choice), SendOptions::DontRequireReceiver);
}

void GDPRDialogController::InitiateSelfDestruct() {
    Log::Info("GDPRDialogController::InitiateSelfDestruct");
    if (Animator* a = BlackArea()) a->SetBool("Running", false);
    // Leaves one second for the page and the black area to animate out. isVisible stays true until
    // then.
    Invoke("SelfDestruct", kSelfDestructSeconds);
}

void GDPRDialogController::SelfDestruct() {
    // Cleared before the object goes, or PolicyLink would keep ignoring clicks; an empty instance
    // lets CreateInstance build a new dialog.
    isVisible = false;
    instance = nullptr;
    Log::Info("GDPRDialogController::SelfDestruct");
    Engine::Current().Destroy(&gameObject());
}

// Repeats the reset for a destruction that did not come through SelfDestruct, so the static fields
// do not report a dialog that is gone.
void GDPRDialogController::OnDestroy() {
    Log::Info("GDPRDialogController::OnDestroy");
    isVisible = false;
    instance = nullptr;
}
