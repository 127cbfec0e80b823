#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// How a surface is drawn.
enum class ShaderKind {
    Lit,          // one directional light, ambient, rim light; opaque
    Unlit,        // colour and texture as they are; opaque
    Additive,     // adds its colour to what is behind: glows, auras, sparks
    Transparent,  // alpha blended, drawn after the opaque ones, far to near
};

// A look shared by renderers: a shader kind and named parameters. The parameters the
// shaders read:
//   "_Color"              colour   tint (white)
//   "_MainTex"            texture  picture (none: white)
//   "_RimColor"           colour   light along the silhouette (none: no rim)
//   "_RimPower"           float    rim falloff; smaller spreads the rim wider (3)
//   "_DissolveThreshold"  float    0 whole .. 1 gone, eaten by noise with a glowing edge (0)
//   "_EdgeColor"          colour   colour of the dissolve edge (orange)
//   "_EdgeWidth"          float    width of the dissolve edge in threshold units (0.08)
//   "_Emission"           colour   light of its own added on top (none)
// Renderers hold materials by shared_ptr: changing one changes every renderer sharing it;
// MeshRenderer::material() makes a renderer its own copy first.
class Material {
public:
    using Value = std::variant<float, Color, std::shared_ptr<Texture>>;

    explicit Material(ShaderKind kind = ShaderKind::Lit, Color color = Color::white());
    // A copy finds its own "_Color" (see color_).
    Material(const Material& other);
    Material& operator=(const Material& other);
    static std::shared_ptr<Material> create(ShaderKind kind = ShaderKind::Lit, Color color = Color::white());

    ShaderKind shader = ShaderKind::Lit;
    std::string name;

    void SetFloat(const std::string& property, float value);
    void SetColor(const std::string& property, const Color& value);
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value);
    // A missing property (or one of another type) reads as the fallback.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    Color GetColor(const std::string& property, Color fallback = Color::white()) const;
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    void RemoveProperty(const std::string& property);

    // "_Color" and "_MainTex". The tint is read and written every frame by what fades or
    // flashes, so it is reached through color_ without a search by name.
    Color color() const;
    void setColor(const Color& c);
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // A copy with the same kind and parameters; textures are shared, not copied.
    std::shared_ptr<Material> clone() const;

    const std::map<std::string, Value>& properties() const { return properties_; }

private:
    // The value stored under name, made when missing (noting where "_Color" lives).
    Value& slot(const std::string& name);
    // Points color_ at this material's own "_Color" entry.
    void findColor();

    std::map<std::string, Value> properties_;
    // properties_'s "_Color" entry while there is one, else nullptr: a map's entries stay where
    // they are until erased, so only RemoveProperty and a copy have to set it again.
    Value* color_ = nullptr;
};

}  // namespace eng
