#include <vector>

#include "platform/MemberName.h"

using platform::MemberName;

namespace {

struct Base {
    int inherited = 0;
};
template <class T> struct Holder : Base {
    T value{};
    std::vector<int> points;
    struct Inner {
        float y = 0;
    };
};

// Checked as the file compiles. The shapes a registered field takes: own member, a base's member reached
// through the derived class, a member of a nested struct, and members of a class template (whose name holds
// "::" and "<>").
static_assert(MemberName<&Holder<int>::value>() == "value");
static_assert(MemberName<&Holder<int>::inherited>() == "inherited");
static_assert(MemberName<&Holder<int>::Inner::y>() == "y");
static_assert(MemberName<&Holder<std::vector<int>>::points>() == "points");

} // namespace
