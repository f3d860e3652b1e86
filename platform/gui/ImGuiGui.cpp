/*
 * Draws the GUI's controls as Dear ImGui widgets, with one ImGui frame per pass. DoBeginPass
 * prepares the input and starts the frame, the control hooks place widgets at the rectangles they
 * are given, and DoEndPass closes what is open and renders. Controls outside a window go into a
 * screen-wide host window that Position opens on first need. Because ImGui works on a global
 * current context, the entry points select this object's context before they touch it.
 */
#include "platform/gui/ImGuiGui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "platform/Time.h"

namespace platform {
namespace {

ImVec4 ToIm(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Moving and resizing are off because the caller supplies the window's rectangle anew in each
// pass.
constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoScrollWithMouse;
// The host covers the whole display, so it must stay invisible and must not rise above the game's
// windows when clicked.
constexpr ImGuiWindowFlags kHostFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// Keeps an edited field within its length in characters, not bytes.
int ClampEdit(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    const int maxLength = *static_cast<const int*>(data->UserData);
    // ImGui edits bytes while the limit counts characters. For "aéb" (4 bytes) and a limit of 2,
    // keep is 3 and the last byte is deleted.
    const int keep = static_cast<int>(Gui::ClampToLength(std::string_view(data->Buf, static_cast<size_t>(data->BufTextLen)), maxLength).size());
    if (keep < data->BufTextLen) data->DeleteChars(keep, data->BufTextLen - keep);
    return 0;
}

} // namespace

ImGuiGui::ImGuiGui(Hooks h) : hooks(std::move(h)) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    context = ctx;
    ImGui::SetCurrentContext(ctx);
    ImGui::GetIO().IniFilename = nullptr; // window places come from the game, not from a file
    ImGui::GetIO().LogFilename = nullptr;
    // Creating a GUI leaves the caller's context selected; if there was none, the new one stays
    // current.
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiGui::~ImGuiGui() { ImGui::DestroyContext(static_cast<ImGuiContext*>(context)); }

void ImGuiGui::MakeCurrent() const { ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context)); }

bool ImGuiGui::WantsMouse() const {
    MakeCurrent();
    // ImGui works this flag out in NewFrame, so the answer dates from the latest pass begun.
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiGui::WantsKeyboard() const {
    MakeCurrent();
    return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiGui::SetDisplaySize(float width, float height) {
    displayWidth = std::max(0.0f, width);
    displayHeight = std::max(0.0f, height);
}

void ImGuiGui::SetMouse(float x, float y, bool leftDown) {
    MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {x, y};
    io.MouseDown[0] = leftDown;
}

void ImGuiGui::AddInputCharacters(std::string_view utf8) {
    MakeCurrent();
    // The copy supplies the terminating null that ImGui needs and a string_view does not promise.
    ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}

void ImGuiGui::DoBeginPass() {
    MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    if (hooks.newFrame) {
        hooks.newFrame();
    } else {
        io.DisplaySize = {displayWidth, displayHeight};
        // ImGui expects a positive time step, so a zero one, as on a first frame, is replaced by
        // 1/60 s.
        io.DeltaTime = Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
        // NewFrame needs a built font atlas. Asking for its pixels builds it, and once is enough
        // for the context's lifetime.
        if (!fontsBuilt) {
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
            io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1))); // no renderer: any id
            fontsBuilt = true;
        }
    }
    ImGui::NewFrame();
    hostOpen = windowOpen = false;
}

void ImGuiGui::DoEndPass() {
    MakeCurrent();
    // ImGui needs an End for each Begin before Render. The game's window goes first because it may
    // have been begun while the host was open, and the two close in reverse order.
    if (windowOpen) DoEndWindow();
    if (hostOpen) {
        ImGui::End();
        hostOpen = false;
    }
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    vertexCount = data ? data->TotalVtxCount : 0;
    if (hooks.render) hooks.render();
}

void ImGuiGui::DoSkin(const GuiSkin& skin) {
    MakeCurrent();
    ImGuiStyle& style = ImGui::GetStyle();
    style.Colors[ImGuiCol_Text] = ToIm(skin.text);
    style.Colors[ImGuiCol_WindowBg] = ToIm(skin.window);
    style.Colors[ImGuiCol_TitleBg] = ToIm(skin.title);
    style.Colors[ImGuiCol_TitleBgActive] = ToIm(skin.title);
    style.Colors[ImGuiCol_Button] = ToIm(skin.button);
    style.Colors[ImGuiCol_ButtonHovered] = ToIm(skin.buttonHover);
    style.Colors[ImGuiCol_ButtonActive] = ToIm(skin.buttonActive);
    style.Colors[ImGuiCol_FrameBg] = ToIm(skin.field);
    // The font scale belongs to the current ImGui window. With none open, as when BeginPass sends
    // the default skin, the call would land on ImGui's fallback window; DoBeginWindow and Position
    // set the scale when they open one. A fontScale of 1.2 under a vertical scale of 2 gives 2.4.
    if (windowOpen || hostOpen) ImGui::SetWindowFontScale(skin.fontScale * CurrentMatrix().scale.y);
}

void ImGuiGui::DoBeginWindow(int id, const GuiRect& screen, std::string_view title) {
    MakeCurrent();
    ImGui::SetNextWindowPos({screen.x, screen.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({screen.width, screen.height}, ImGuiCond_Always);
    // "###" keeps the window's identity on its id, whatever the title says.
    std::string name = std::string(title) + "###NovaGuiWindow" + std::to_string(id);
    // The result of Begin is ignored because End is due whether or not the window is visible.
    ImGui::Begin(name.c_str(), nullptr, kWindowFlags);
    ImGui::SetWindowFontScale(Skin().fontScale * CurrentMatrix().scale.y);
    windowOpen = true;
}

void ImGuiGui::DoEndWindow() {
    // ImGui asserts on an End without a Begin, so a repeated call must do nothing.
    if (!windowOpen) return;
    MakeCurrent();
    ImGui::End();
    windowOpen = false;
}

void ImGuiGui::Position(const Control& c) {
    // The host stays open until the pass ends. After a game window's End, ImGui returns to it, so
    // later loose controls join the same host.
    if (!c.inWindow && !hostOpen) {
        ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Always);
        ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
        ImGui::Begin("###NovaGuiScreen", nullptr, kHostFlags);
        ImGui::SetWindowFontScale(Skin().fontScale * CurrentMatrix().scale.y);
        hostOpen = true;
    }
    // The cursor counts from the window's outer corner, title bar included, so a control at y = 0
    // starts level with the title bar. The host sits at the screen's origin, which makes local and
    // screen positions equal there.
    ImGui::SetCursorPos({c.local.x, c.local.y});
}

void ImGuiGui::DoLabel(const Control& c, std::string_view text) {
    MakeCurrent();
    Position(c);
    // The wrap position is an x coordinate in the window, not a width: a label at x 20 with width
    // 60 wraps at 80. The height is not enforced.
    ImGui::PushTextWrapPos(c.local.x + c.local.width);
    // Passing both ends avoids the need for a terminating null, and percent signs are shown as
    // they are.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
}

std::string ImGuiGui::DoTextField(const Control& c, const std::string& text, int maxLength) {
    MakeCurrent();
    Position(c);
    std::string value = text;
    // ClampEdit reads this local through its user data pointer, which holds because the callback
    // runs inside InputText.
    int cap = maxLength;
    const ImGuiStyle& style = ImGui::GetStyle();
    // InputText takes no height; its frame is the font size plus twice the padding. Height 30 with
    // font size 14 gives padding 8, which adds up to 30. A rectangle lower than the font gets
    // padding 0 and a field as tall as the font.
    const float padY = std::max(0.0f, (c.local.height - ImGui::GetFontSize()) * 0.5f);
    // The fields share the label "##field", so the key alone tells them apart. An unnamed field
    // whose number changes between passes is a different widget to ImGui; a name keeps its
    // identity steady.
    ImGui::PushID(c.key.c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, padY));
    ImGui::SetNextItemWidth(c.local.width);
    ImGui::InputText("##field", &value, maxLength > 0 ? ImGuiInputTextFlags_CallbackEdit : 0,
                     maxLength > 0 ? ClampEdit : nullptr, &cap);
    ImGui::PopStyleVar();
    ImGui::PopID();
    return value;
}

bool ImGuiGui::DoButton(const Control& c, std::string_view text, const GuiTexture* image) {
    MakeCurrent();
    Position(c);
    bool pressed = false;
    ImGui::PushID(c.key.c_str());
    // A texture with id 0 takes the other branch and is drawn as an ordinary framed button with
    // the given text.
    if (image && *image) {
        // The empty style: the picture alone, no frame or fill.
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0, 0, 0, 0));
        // The corners (0, 0) and (1, 1) show the whole texture, and the final 0 is the frame
        // padding, so the picture fills the rectangle.
        pressed = ImGui::ImageButton(reinterpret_cast<ImTextureID>(image->id), {c.local.width, c.local.height}, {0, 0},
                                     {1, 1}, 0);
        // The count must match the three pushes above, or the transparent colours would leak into
        // later buttons.
        ImGui::PopStyleColor(3);
    } else {
        std::string label(text);
        // ImGui hides what follows "##" but includes it in the id, so a button with an empty
        // caption still has a non-empty label.
        label += "##button";
        pressed = ImGui::Button(label.c_str(), {c.local.width, c.local.height});
    }
    ImGui::PopID();
    return pressed;
}

} // namespace platform
