#pragma once
// Shared assets (sound clips, later textures and fonts) referenced by name from scene files.
// A field of type Asset<T> is written as the asset's name; reading it asks T::Load(name),
// which keeps one instance per name, so every source of "shot" shares one clip.
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/Codec.h"
#include "engine/scene/Assets.h"

namespace engine {


template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::nullptr_t) {}
    Asset(std::shared_ptr<T> p) : ptr_(std::move(p)) {}

    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return ptr_; }

    friend bool operator==(const Asset& a, const Asset& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Asset& a, std::nullptr_t) { return a.ptr_ == nullptr; }

private:
    std::shared_ptr<T> ptr_;
};

template <class T>
struct Codec<Asset<T>> {
    static constexpr const char* Name() { return "asset"; }
    static bool HasRefs() { return false; }
    static bool Read(void* field, const json::Value& v, LoadContext& ctx) {
        auto& f = *static_cast<Asset<T>*>(field);
        if (v.isNull()) {
            f = nullptr;
            return true;
        }
        if (!v.isString()) return ctx.Fail(v, "expected an asset name");
        if (!Assets::IsSafeName(v.asString())) return ctx.Fail(v, "\"" + v.asString() + "\" is not a valid asset name");
        f = T::Load(v.asString());
        return true;
    }
    static json::Value Write(const void* field) {
        const auto& f = *static_cast<const Asset<T>*>(field);
        return f ? json::Value(f->name) : json::Value();
    }
    static void Copy(void* dst, const void* src) { *static_cast<Asset<T>*>(dst) = *static_cast<const Asset<T>*>(src); }
    static void Remap(void*) {}
};

}  // namespace engine
