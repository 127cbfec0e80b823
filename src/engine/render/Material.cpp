#include "engine/render/Material.h"

namespace eng {

Material::Material(ShaderKind kind, Color color) : shader(kind) { SetColor("_Color", color); }

std::shared_ptr<Material> Material::create(ShaderKind kind, Color color) {
    return std::make_shared<Material>(kind, color);
}

void Material::SetFloat(const std::string& p, float v) { properties_[p] = v; }
void Material::SetColor(const std::string& p, const Color& v) { properties_[p] = v; }
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> v) { properties_[p] = std::move(v); }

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

void Material::RemoveProperty(const std::string& p) { properties_.erase(p); }

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    return m;
}

}  // namespace eng
