/*
 * Stores shader parameters by name in a map of typed values and keeps color_ as a direct pointer
 * to the "_Color" entry. The setters write through slot, which creates a missing entry and notes
 * where "_Color" lives; the getters look a name up and fall back when it is missing or holds
 * another type. Code that adds, erases or replaces map entries has to keep color_ in step.
 */
#include "engine/render/Material.h"

#include <string_view>

namespace eng {

namespace {
// A constant, not a std::string: materials are made by static initialisers of other files too.
constexpr std::string_view kColorName = "_Color";
}  // namespace

Material::Material(ShaderKind kind, Color color) : shader(kind) { SetColor(std::string(kColorName), color); }

// A memberwise copy would leave color_ pointing into the other material's map.
Material::Material(const Material& other) : shader(other.shader), name(other.name), properties_(other.properties_) {
    findColor();
}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    shader = other.shader;
    name = other.name;
    properties_ = other.properties_;
    findColor();
    return *this;
}

std::shared_ptr<Material> Material::create(ShaderKind kind, Color color) {
    return std::make_shared<Material>(kind, color);
}

void Material::findColor() {
    auto it = properties_.find(std::string(kColorName));
    color_ = it == properties_.end() ? nullptr : &it->second;
}

Material::Value& Material::slot(const std::string& p) {
    Value& v = properties_[p];
    // Needed only while color_ is null, since later writes reuse the same entry.
    if (!color_ && p == kColorName) color_ = &v;
    return v;
}

void Material::SetFloat(const std::string& p, float v) { slot(p) = v; }
void Material::SetColor(const std::string& p, const Color& v) { slot(p) = v; }
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> v) { slot(p) = std::move(v); }

Color Material::color() const {
    // SetFloat or SetTexture may have put another type under "_Color"; the tint then reads as
    // white.
    const Color* c = color_ ? std::get_if<Color>(color_) : nullptr;
    return c ? *c : Color::white();
}

void Material::setColor(const Color& c) {
    // Replaces the value whatever type it held.
    if (color_)
        *color_ = c;
    else
        SetColor(std::string(kColorName), c);
}

float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = properties_.find(p);
    if (it == properties_.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

Color Material::GetColor(const std::string& p, Color fallback) const {
    auto it = properties_.find(p);
    if (it == properties_.end()) return fallback;
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = properties_.find(p);
    if (it == properties_.end()) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
    return nullptr;
}

bool Material::HasProperty(const std::string& p) const { return properties_.count(p) != 0; }

void Material::RemoveProperty(const std::string& p) {
    // Cleared along with the entry, as the pointer would otherwise dangle.
    if (p == kColorName) color_ = nullptr;
    properties_.erase(p);
}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    return m;
}

}  // namespace eng
