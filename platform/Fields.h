/*
 * Turns a member pointer given to Field<F>() into small functions that load, copy and remap that
 * member, choosing the FieldCodec by the member's type at compile time. Load returns false when
 * the JSON has the wrong shape; kRefs says whether Remap may have work to do after a copy. Vectors
 * and records call the codecs of their elements and members, so they can nest. Object and
 * component references are not settled while reading: they push a fixup holding the address of the
 * value, which must therefore stay in place until the fixup has run.
 */
#pragma once
// Designer fields: how each field type is read from a scene or template file, copied and, for
// references, re-pointed inside a copied hierarchy. Include this in the .cpp that defines a
// component's Reflect(); field types: int, float, bool, string, Vec2, Vec3, Color, Rect, enums,
// std::vector of any of these, records (a struct with static Reflect(RecordBuilder<T>&)),
// ObjectRef, Ref<T> and TemplateRef.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MemberName.h"
#include "platform/PoolAllocator.h"
#include "platform/SaturatingInt.h"
#include "platform/SceneData.h"
#include "platform/TemplateRef.h"

namespace platform {

using Json = nlohmann::json;

template <class T> struct FieldCodec;

template <class T> class RecordBuilder;

template <class T>
concept Record = requires(RecordBuilder<T>& b) { T::Reflect(b); };

// Splits a member pointer into its class and the member's type: float Base::* gives Base and
// float. Class is the one that declares the member, even when the member is named through a
// derived class.
template <class T> struct MemberPtrTraits;
template <class C, class M> struct MemberPtrTraits<M C::*> {
    using Class = C;
    using Type = M;
};

bool ReadFloat(const Json& j, float& out);
bool ReadVec(const Json& j, float* out, int minCount, int maxCount);

template <> struct FieldCodec<int> {
    static const char* Name() { return "int"; }
    static bool Load(int& v, const Json& j, LoadContext&) {
        // Fractions are accepted too. Below, unsigned is tested before integer because the library
        // counts unsigned numbers as integers, and reading a huge one as int64 would make it
        // negative.
        if (!j.is_number()) return false;
        // Saturates: a designer's 1e10 must not wrap round or be undefined.
        if (j.is_number_unsigned()) v = SaturatingInt(static_cast<double>(j.get<std::uint64_t>()));
        else if (j.is_number_integer()) v = SaturatingInt(static_cast<double>(j.get<std::int64_t>()));
        else v = SaturatingInt(j.get<double>());
        return true;
    }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<float> {
    static const char* Name() { return "float"; }
    static bool Load(float& v, const Json& j, LoadContext&) { return ReadFloat(j, v); }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<bool> {
    static const char* Name() { return "bool"; }
    static bool Load(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<std::string> {
    static const char* Name() { return "string"; }
    static bool Load(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<Vec2> {
    static const char* Name() { return "vector"; }
    static bool Load(Vec2& v, const Json& j, LoadContext&) { return ReadVec(j, &v.x, 2, 2); }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<Vec3> {
    static const char* Name() { return "vector"; }
    static bool Load(Vec3& v, const Json& j, LoadContext&) {
        // z is optional: [3, 4] gives (3, 4, 0). The local array also keeps v unchanged when a
        // later number is bad.
        float f[3] = {0, 0, 0};
        if (!ReadVec(j, f, 2, 3)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<Color> {
    static const char* Name() { return "colour"; }
    static bool Load(Color& v, const Json& j, LoadContext&);
    static constexpr bool kRefs = false;
};
template <> struct FieldCodec<Rect> {
    static const char* Name() { return "area"; }
    // Needs exactly four numbers and writes them from x on, so the four floats of Rect must stay
    // adjacent and in the order of the file.
    static bool Load(Rect& v, const Json& j, LoadContext&) { return ReadVec(j, &v.x, 4, 4); }
    static constexpr bool kRefs = false;
};
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static const char* Name() { return "enum (int)"; }
    static bool Load(E& v, const Json& j, LoadContext&) {
        if (!j.is_number_integer()) return false;
        v = static_cast<E>(j.get<int>());
        return true;
    }
    static constexpr bool kRefs = false;
};

// {"ref": "Path/To/Object"}; null or {} for none.
bool LoadObjectRefPath(const Json& j, std::string& path, bool& none);

template <> struct FieldCodec<ObjectRef> {
    static const char* Name() { return "object reference"; }
    static bool Load(ObjectRef& v, const Json& j, LoadContext& ctx) {
        std::string path;
        bool none = false;
        if (!LoadObjectRefPath(j, path, none)) return false;
        v = nullptr;
        if (none) return true;
        // The path is only noted here. The closure keeps the address of v, so the field must not
        // move or be destroyed before the fixup runs.
        ObjectRef* target = &v;
        ctx.fixups.push_back({path, Str(ctx.file, ": ", ctx.objectPath, ": ", ctx.componentType),
                              [target](GameObject* o) { *target = o; }});
        return true;
    }
    static constexpr bool kRefs = true;
    // A copied field still holds the original's id; the context maps it to the id to use in the
    // copy.
    static void Remap(ObjectRef& v, RemapContext& r) { v = ResolveObject(r.MapObject(v.Id())); }
};

template <class T> struct FieldCodec<Ref<T>> {
    static const char* Name() { return "component reference"; }
    static bool Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
        std::string path;
        bool none = false;
        if (!LoadObjectRefPath(j, path, none)) return false;
        v = nullptr;
        if (none) return true;
        Ref<T>* target = &v;
        // Built now and captured by value, because ctx describes the field being read and may have
        // moved on by the time the fixup runs.
        std::string where = Str(ctx.file, ": ", ctx.objectPath, ": ", ctx.componentType);
        ctx.fixups.push_back({path, where, [target, where](GameObject* o) {
                                  if (!o) return;
                                  T* c = o->GetComponent<T>();
                                  if (!c) Log::Error(where, ": \"", o->name, "\" has no ", T::StaticType().name);
                                  *target = c;
                              }});
        return true;
    }
    static constexpr bool kRefs = true;
    static void Remap(Ref<T>& v, RemapContext& r) { v = Ref<T>::FromId(r.MapComponent(v.Id())); }
};

template <> struct FieldCodec<TemplateRef> {
    static const char* Name() { return "template"; }
    static bool Load(TemplateRef& v, const Json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

template <class T, class A> struct FieldCodec<std::vector<T, A>> {
    static std::string NameStr() { return std::string("array of ") + FieldCodec<T>::Name(); }
    static const char* Name() {
        // The static keeps the text alive behind the returned pointer, one string per vector type;
        // for a vector of int it is "array of int".
        static const std::string n = NameStr();
        return n.c_str();
    }
    static bool Load(std::vector<T, A>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) return false;
        v.clear();
        // Sized before the first element loads: growing during the loop would move elements whose
        // addresses fixups already hold. The clear() before it drops old values, so the elements
        // start from their defaults.
        v.resize(j.size());
        bool ok = true;
        // A bad element does not stop the loop: [1, "x", 3] read into ints gives 1, 0, 3 and
        // returns false.
        for (size_t i = 0; i < j.size(); ++i) ok &= FieldCodec<T>::Load(v[i], j[i], ctx);
        return ok;
    }
    static constexpr bool kRefs = FieldCodec<T>::kRefs;
    static void Remap(std::vector<T, A>& v, RemapContext& r) {
        if constexpr (FieldCodec<T>::kRefs)
            for (auto& e : v) FieldCodec<T>::Remap(e, r);
    }
};

template <class T> struct FieldCodec<PoolVector<T>> : FieldCodec<std::vector<T, PoolAllocator<T>>> {};

// Fields of a plain record type (a struct inside a component's field).
template <class T> class RecordBuilder {
public:
    struct Entry {
        std::string name;
        const char* typeName;
        // Plain function pointers suffice: the member is a template argument, so the lambdas
        // capture nothing. remap stays null when the codec's kRefs is false.
        bool (*load)(T&, const Json&, LoadContext&);
        void (*remap)(T&, RemapContext&);
    };
    std::vector<Entry> entries;

    template <auto F> RecordBuilder& Field(std::string_view name) {
        using M = typename MemberPtrTraits<decltype(F)>::Type;
        Entry e{std::string(name), FieldCodec<M>::Name(),
                [](T& rec, const Json& j, LoadContext& ctx) { return FieldCodec<M>::Load(rec.*F, j, ctx); }, nullptr};
        if constexpr (FieldCodec<M>::kRefs) e.remap = [](T& rec, RemapContext& r) { FieldCodec<M>::Remap(rec.*F, r); };
        entries.push_back(std::move(e));
        return *this;
    }
    // Named after the member.
    template <auto F> RecordBuilder& Field() { return Field<F>(MemberName<F>()); }
    static const RecordBuilder& Get() {
        // Reflect runs once per record type, on first use; later calls share the finished table.
        static const RecordBuilder b = [] {
            RecordBuilder r;
            T::Reflect(r);
            return r;
        }();
        return b;
    }
};

template <Record T> struct FieldCodec<T> {
    static const char* Name() { return "record"; }
    static bool Load(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) return false;
        const auto& b = RecordBuilder<T>::Get();
        bool ok = true;
        // The file drives the loop: a member it does not mention keeps the value it had, and an
        // unknown key is reported without stopping the rest.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename RecordBuilder<T>::Entry* e = nullptr;
            // There is no break, so of two entries with one name the later one wins.
            for (const auto& x : b.entries)
                if (x.name == it.key()) e = &x;
            if (!e) {
                ctx.Problem(it.key(), "unknown field of a record");
                continue;
            }
            if (!e->load(v, it.value(), ctx)) {
                ctx.Problem(it.key(), Str("expected ", e->typeName));
            }
        }
        return ok;
    }
    static constexpr bool kRefs = true; // cheap to walk; records rarely hold many fields
    static void Remap(T& v, RemapContext& r) {
        for (const auto& e : RecordBuilder<T>::Get().entries)
            if (e.remap) e.remap(v, r);
    }
};

// The stored functions receive a bare Component and static_cast it to Owner, which checks nothing
// at run time, so call them only with components of the type being described.
template <class C>
template <auto F>
TypeBuilder<C>& TypeBuilder<C>::Field(std::string_view name) {
    using Owner = typename MemberPtrTraits<decltype(F)>::Class;
    using M = typename MemberPtrTraits<decltype(F)>::Type;
    // F may come from a base: &Derived::x then has the type of a Base member pointer, which is why
    // the casts below go through Owner and not C.
    static_assert(std::is_base_of_v<Owner, C>, "a field of this class or a base");
    FieldInfo f;
    f.name = std::string(name);
    f.typeName = FieldCodec<M>::Name();
    f.load = [](Component* c, const Json& j, LoadContext& ctx) {
        return FieldCodec<M>::Load(static_cast<Owner*>(c)->*F, j, ctx);
    };
    if constexpr (FieldCodec<M>::kRefs)
        f.remap = [](Component* c, RemapContext& r) { FieldCodec<M>::Remap(static_cast<Owner*>(c)->*F, r); };
    // A type without copy assignment gets no copy function. References are copied as they are, so
    // remap has to run after copy.
    if constexpr (std::is_copy_assignable_v<M>)
        f.copy = [](Component* d, const Component* s) {
            static_cast<Owner*>(d)->*F = static_cast<const Owner*>(s)->*F;
        };
    for (auto& existing : type.fields)
        if (existing.name == f.name) {
            // A name registered again replaces the earlier field in place, so names stay unique
            // and the last registration counts.
            existing = std::move(f);
            return *this;
        }
    type.fields.push_back(std::move(f));
    return *this;
}

} // namespace platform
