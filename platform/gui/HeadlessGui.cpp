/*
 * Stands in for a drawn GUI by recording controls and answering them from a queue of scripted
 * steps. Steps wait in one list until a pass begins, then move to the active list, where text
 * fields and buttons with a matching key use them up. Records gather in a separate list that
 * replaces the last pass's records when the pass ends.
 */
#include "platform/gui/HeadlessGui.h"

#include "platform/Log.h"

namespace platform {

void HeadlessGui::Type(std::string control, std::string text) { steps.push_back({false, std::move(control), std::move(text)}); }

void HeadlessGui::Press(std::string control) { steps.push_back({true, std::move(control), {}}); }

// The pointer refers into the last pass's records, so it must not be kept past the end of the next
// pass.
const HeadlessGui::Record* HeadlessGui::Find(std::string_view key) const {
    for (const auto& r : last)
        if (r.key == key) return &r;
    return nullptr;
}

void HeadlessGui::DoBeginPass() {
    building.clear();
    // Moving the steps out means that one queued while this pass runs waits for the next pass.
    active.assign(steps.begin(), steps.end());
    steps.clear();
}

void HeadlessGui::DoEndPass() {
    for (const auto& s : active)
        if (!s.used)
            Log::Warning("HeadlessGui: no ", s.press ? "button" : "text field", " '", s.control,
                         "' in this pass; the scripted step is dropped");
    active.clear();
    // Swapping at the end keeps the previous pass's records readable while a new pass is being
    // built.
    last.swap(building);
    building.clear();
    ++passes;
}

void HeadlessGui::DoBeginWindow(int id, const GuiRect& screen, std::string_view title) {
    building.push_back({Record::Kind::Window, std::string(title), std::string(title), screen, id, current});
}

void HeadlessGui::DoLabel(const Control& c, std::string_view text) {
    building.push_back({Record::Kind::Label, c.key, std::string(text), c.screen, c.windowId, current});
}

std::string HeadlessGui::DoTextField(const Control& c, const std::string& text, int maxLength) {
    std::string result = text;
    for (auto& s : active) {
        if (s.used || s.press || s.control != c.key) continue;
        s.used = true;
        // All matching steps apply in order. A field holding "ab" with "cd" and "ef" typed and
        // maxLength 5 goes through "abcd" to "abcde". A step counts as used even if none of its
        // text fits.
        result = ClampToLength(result + s.text, maxLength);
    }
    building.push_back({Record::Kind::TextField, c.key, result, c.screen, c.windowId, current});
    return result;
}

bool HeadlessGui::DoButton(const Control& c, std::string_view text, const GuiTexture* /*image*/) {
    bool pressed = false;
    for (auto& s : active) {
        if (s.used || !s.press || s.control != c.key) continue;
        s.used = true;
        pressed = true;
        break; // one press per drawn button; a second press waits for a second button of that key
    }
    building.push_back({Record::Kind::Button, c.key, std::string(text), c.screen, c.windowId, current});
    return pressed;
}

} // namespace platform
