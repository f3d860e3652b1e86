/*
 * Turns JSON text into a controller whose transitions refer to states and parameters by index.
 * Parse fills parameters and states first, because the default state and the transitions are
 * resolved against those finished lists through FindState and FindParameter. A bad entry costs
 * only itself, while text that is not an object, or that leaves no usable state, gives null.
 */
#include "platform/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

// A linear scan that returns the first match, or -1. Parse also uses the -1 to tell that a name is
// still free.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string name,
                                                              std::string_view file) {
    using Json = nlohmann::json;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value to
    // be tested.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("AnimatorController: ", file, " is not a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    // A missing key and a value of another type both read as an empty string, so callers need a
    // single test.
    auto str = [](const Json& o, const char* k) {
        auto it = o.find(k);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (auto ps = j.find("parameters"); ps != j.end() && ps->is_array()) {
        for (const Json& p : *ps) {
            AnimatorParameter ap;
            ap.name = p.is_object() ? str(p, "name") : "";
            std::string type = p.is_object() ? str(p, "type") : "";
            // An entry that is not an object has an empty name by now and is skipped here, before
            // anything below searches it for keys.
            if (ap.name.empty() || (type != "bool" && type != "trigger") || c->FindParameter(ap.name) >= 0) {
                Log::Warning("AnimatorController: ", file, ": a parameter wants a new name and type bool or trigger");
                continue;
            }
            ap.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
            if (auto d = p.find("default"); d != p.end() && d->is_boolean()) ap.defaultValue = d->get<bool>();
            c->parameters.push_back(std::move(ap));
        }
    }
    if (auto ss = j.find("states"); ss != j.end() && ss->is_array()) {
        for (const Json& s : *ss) {
            AnimatorStateDef d;
            d.name = s.is_object() ? str(s, "name") : "";
            // Duplicates are refused, so the first state of a name keeps it and transitions have
            // one possible target.
            if (d.name.empty() || c->FindState(d.name) >= 0) {
                Log::Warning("AnimatorController: ", file, ": a state wants a new name");
                continue;
            }
            std::string clip = str(s, "clip");
            if (!clip.empty()) d.clip = AnimationClipRef(clip);
            if (auto sp = s.find("speed"); sp != s.end() && sp->is_number()) d.speed = sp->get<float>();
            c->states.push_back(std::move(d));
        }
    }
    // An index of 0 is the fallback start state, which is valid only if at least one state exists.
    if (c->states.empty()) {
        Log::Error("AnimatorController: ", file, " has no states");
        return nullptr;
    }
    if (std::string def = str(j, "defaultState"); !def.empty()) {
        int at = c->FindState(def);
        if (at >= 0) c->defaultState = at;
        else Log::Warning("AnimatorController: ", file, ": no default state \"", def, "\"; starting in the first");
    }
    if (auto ts = j.find("transitions"); ts != j.end() && ts->is_array()) {
        for (size_t i = 0; i < ts->size(); ++i) {
            const Json& t = (*ts)[i];
            if (!t.is_object()) continue;
            AnimatorTransition tr;
            std::string from = str(t, "from");
            // "Any" is matched before state names, so a state called that cannot be a source by
            // name. Since -1 also means not found, the test below compares the text again.
            tr.from = from == "Any" ? -1 : c->FindState(from);
            tr.to = c->FindState(str(t, "to"));
            if ((tr.from < 0 && from != "Any") || tr.to < 0) {
                Log::Warning("AnimatorController: ", file, ": transition ", i, " names an unknown state; skipped");
                continue;
            }
            bool ok = true;
            if (auto w = t.find("when"); w != t.end() && w->is_object()) {
                for (auto it = w->begin(); it != w->end(); ++it) {
                    int p = c->FindParameter(it.key());
                    if (p < 0 || !it.value().is_boolean()) {
                        Log::Warning("AnimatorController: ", file, ": transition ", i, " tests \"", it.key(),
                                     "\", which is not a parameter, or not against true/false; skipped");
                        // The break leaves only the inner loop; the flag then drops the whole
                        // transition, which would otherwise fire on fewer conditions than were
                        // written.
                        ok = false;
                        break;
                    }
                    tr.when.emplace_back(p, it.value().get<bool>());
                }
            }
            if (auto e = t.find("exitTime"); e != t.end() && e->is_number()) {
                tr.hasExitTime = true;
                tr.exitTime = e->get<float>();
            }
            if (!ok) continue;
            if (tr.when.empty() && !tr.hasExitTime) {
                // Without either it would fire every frame; wait for the clip's end instead.
                Log::Warning("AnimatorController: ", file, ": transition ", i, " has no condition; fires at the clip's end");
                // The exit time keeps its default of 1, one full clip length: with a 2 second clip
                // the transition fires once the state's time reaches 2 seconds.
                tr.hasExitTime = true;
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

} // namespace platform
