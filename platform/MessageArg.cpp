/*
 * Maps each argument kind to a readable word for use in text.
 */
#include "platform/MessageArg.h"

namespace platform {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Vector: return "vector";
    case ArgKind::Area: return "area";
    case ArgKind::Object: return "scene object";
    case ArgKind::Transform: return "transform";
    case ArgKind::Template: return "template";
    case ArgKind::Component: return "component";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind lacks a name.
    return "?";
}

} // namespace platform
