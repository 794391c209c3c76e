// The component registry: every component class registers its type name, its fields (by the
// game's own field names) and its callable operations. Templates set fields through it, copies
// of nodes copy fields through it, and message buttons call operations by name through it.
//
//   eng::Register<Saw>("Saw").Field("_Speed", &Saw::_Speed).Method("Toggle", &Saw::Toggle);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

using Json = nlohmann::json;

/// State of one template load: where we are (for messages) and references to resolve once the
/// whole tree exists.
struct LoadContext {
    std::string file;      ///< resource path of the template, for messages
    Node* root = nullptr;  ///< in-file references are paths from here
    std::string nodePath;  ///< path of the node being read, for messages
    std::vector<std::function<void()>> deferred;
    int errors = 0;
    void Error(const std::string& field, const std::string& message);
};

/// Maps originals to copies while a node tree is copied, so inner references follow the copy.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    template <typename T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

/// Resolves a node reference written in a template: a path inside the file, or "@Res/Path" for
/// the root of another template.
Node* ResolveNodeRef(const std::string& text, LoadContext& ctx);

/// How a field type reads from JSON and copies. Specialise for asset types in their modules.
template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, LoadContext&, std::string& err) {
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_number_integer()) return out = j.get<int>() != 0, true;
        err = "expected true or false";
        return false;
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, LoadContext&, std::string& err) {
        if (!j.is_number()) {
            err = "expected a number";
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) {
                double d = j.get<double>();
                if (d != double(T(d))) {
                    err = "expected a whole number";
                    return false;
                }
                out = T(d);
                return true;
            }
        }
        out = j.get<T>();
        return true;
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

/// Enums read as their integer value.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& out, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) {
            err = "expected an integer enum value";
            return false;
        }
        out = T(j.get<int>());
        return true;
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, LoadContext&, std::string& err) {
        if (!j.is_string()) {
            err = "expected a string";
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& err);

template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& out, LoadContext&, std::string& err) {
        float v[2] = {0, 0};
        if (!ReadFloats(j, v, 2, 2, err)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static void Copy(const Vec2& s, Vec2& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& out, LoadContext&, std::string& err) {
        float v[3] = {0, 0, 0};
        if (!ReadFloats(j, v, 2, 3, err)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static void Copy(const Vec3& s, Vec3& d, CloneContext&) { d = s; }
};

/// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, LoadContext&, std::string& err);
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected an array";
            return false;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, e)) {
                err = "element " + std::to_string(i) + ": " + e;
                return false;
            }
        }
        return true;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
    }
};

/// References to nodes and components: a path inside the template ("arm/hand"), "@Res/Path"
/// for another template's root, or null. A component reference names the node that carries it.
template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            err = "expected a node path or \"@resource/path\"";
            return false;
        }
        // Resolved once the whole tree exists; `out` lives in a component that outlives this.
        std::string text = j.get<std::string>();
        std::string nodePath = ctx.nodePath;
        Ref<T>* slot = &out;
        ctx.deferred.push_back([slot, text, nodePath, &ctx] {
            std::string saved = ctx.nodePath;
            ctx.nodePath = nodePath;
            Node* n = ResolveNodeRef(text, ctx);
            if (n) {
                if constexpr (std::is_same_v<T, Node>) {
                    *slot = n;
                } else {
                    T* c = n->GetComponent<T>();
                    if (!c) ctx.Error(text, "the referenced node carries no such component");
                    *slot = c;
                }
            }
            ctx.nodePath = saved;
        });
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) { d = ctx.Remap(s.get()); }
};

struct FieldDesc {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
    std::function<void(const Component&, Component&, CloneContext&)> copy;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    std::map<std::string, std::function<void(Component&)>> methods;
    /// Runs after every field was set from a template or copied (validation, derived state).
    std::function<void(Component&)> afterLoad;
    const FieldDesc* FindField(const std::string& field) const;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& Instance();
    TypeDesc& Add(const std::string& name, std::type_index type);
    const TypeDesc* Find(const std::string& name) const;
    const TypeDesc* Find(std::type_index type) const;
    const TypeDesc* Find(const Component& c) const { return Find(std::type_index(typeid(c))); }
    /// Calls a registered operation by name; logs and returns false when there is none.
    bool Invoke(Component& target, const std::string& method) const;
    /// Calls `method` on the first component of `node` that has it (message buttons).
    bool Send(Node& node, const std::string& method) const;

  private:
    std::map<std::string, std::unique_ptr<TypeDesc>> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
};

template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeDesc& d) : desc_(d) {}

    template <typename M, typename C>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        desc_.fields.push_back(
            FieldDesc{name,
                      [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                          return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
                      },
                      [member](const Component& s, Component& d, CloneContext& ctx) {
                          FieldCodec<M>::Copy(static_cast<const T&>(s).*member,
                                              static_cast<T&>(d).*member, ctx);
                      }});
        return *this;
    }
    template <typename C>
    TypeBuilder& Method(const std::string& name, void (C::*fn)()) {
        desc_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    /// Inherits the fields and operations of an already registered base class.
    template <typename Base>
    TypeBuilder& Inherit() {
        const TypeDesc* base = ComponentRegistry::Instance().Find(std::type_index(typeid(Base)));
        if (base) {
            desc_.fields.insert(desc_.fields.begin(), base->fields.begin(), base->fields.end());
            for (auto& [k, v] : base->methods) desc_.methods.emplace(k, v);
            if (!desc_.afterLoad) desc_.afterLoad = base->afterLoad;
        }
        return *this;
    }
    TypeBuilder& AfterLoad(std::function<void(T&)> fn) {
        desc_.afterLoad = [fn](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }

  private:
    TypeDesc& desc_;
};

template <typename T>
TypeBuilder<T> Register(const std::string& name) {
    TypeDesc& d = ComponentRegistry::Instance().Add(name, std::type_index(typeid(T)));
    if constexpr (std::is_default_constructible_v<T>) {
        d.create = [] { return std::unique_ptr<Component>(Component::CreateAs<T>()); };
    }
    return TypeBuilder<T>(d);
}

}  // namespace eng
