/*
 * Checks how a Material stores named, typed parameters and how a MeshRenderer shares or owns its
 * material, without a window or GL. A material keeps its tint both as "_Color" and behind color(),
 * and the tests change it by one way and read it by the other. Renderers start out on a shared
 * material; the first call to material() gives one its own copy, and later edits through it stay
 * there. The last test switches the conditions for visible() one at a time.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;

TEST(Material, NamedParametersKeepTheirTypes) {
    Material m(ShaderKind::Lit, Color(1, 0.5f, 0));
    EXPECT_EQ(m.color(), Color(1, 0.5f, 0));
    // The constructor stores its colour under "_Color", so the tint counts as a property from the
    // start, while other names exist only once set.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_RimColor"));

    m.SetColor("_RimColor", Color(1, 0.4f, 1));
    m.SetFloat("_RimPower", 0.2f);
    m.SetFloat("_DissolveThreshold", 0.75f);
    auto tex = Texture::create(2, 2, Color::white());
    m.SetTexture("_MainTex", tex);

    EXPECT_EQ(m.GetColor("_RimColor"), Color(1, 0.4f, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_RimPower"), 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveThreshold"), 0.75f);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    // mainTexture() and the name "_MainTex" lead to the same entry.
    EXPECT_EQ(m.mainTexture(), tex);

    // Missing names and names of another type read as the fallback.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 3.0f), 3.0f);
    // "_RimColor" exists here but holds a colour, so the fallback is chosen by type and not just
    // by a missing name.
    EXPECT_FLOAT_EQ(m.GetFloat("_RimColor", -1.0f), -1.0f);
    EXPECT_EQ(m.GetColor("_RimPower", Color::black()), Color::black());
    EXPECT_EQ(m.GetTexture("_RimPower"), nullptr);

    // A parameter may change type.
    m.SetFloat("_RimColor", 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_RimColor"), 2.0f);
    // One removal is enough after the change of type, since the float replaced the colour and did
    // not become a second entry under the same name.
    m.RemoveProperty("_RimColor");
    EXPECT_FALSE(m.HasProperty("_RimColor"));
}

TEST(Material, CloneCopiesParametersAndSharesTextures) {
    auto original = Material::create(ShaderKind::Additive, Color(0, 1, 0));
    auto tex = Texture::create(4, 4);
    original->SetTexture("_MainTex", tex);
    original->SetFloat("_RimPower", 0.5f);
    original->name = "glow";

    auto copy = original->clone();
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->shader, ShaderKind::Additive);
    EXPECT_EQ(copy->name, "glow");
    EXPECT_EQ(copy->color(), Color(0, 1, 0));
    // Compares pointers: the clone refers to the same texture object, so painting on that texture
    // would show through both materials.
    EXPECT_EQ(copy->GetTexture("_MainTex"), tex);

    // Edits are made after cloning, to a float and to the tint, because a clone sharing its
    // parameters would have passed the checks above.
    copy->SetFloat("_RimPower", 0.8f);
    copy->setColor(Color(1, 0, 0));
    EXPECT_FLOAT_EQ(original->GetFloat("_RimPower"), 0.5f);
    EXPECT_EQ(original->color(), Color(0, 1, 0));
}

// The tint is reached without a search by name; every way of setting, retyping, removing or
// copying "_Color" must still read as the named parameter does.
TEST(Material, TheTintReadsAsTheNamedColourWhateverChangedIt) {
    Material m(ShaderKind::Unlit, Color(0.2f, 0.4f, 0.6f, 0.8f));
    m.setColor(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 0.5f)) << "setColor writes the named entry";
    m.SetColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(m.color(), Color(0, 1, 0, 1)) << "SetColor by name is what color() reads";

    // Retyping must also reach color(): a kept link to the old colour value would still return
    // green here.
    m.SetFloat("_Color", 2.0f);
    EXPECT_EQ(m.color(), Color::white()) << "a tint of another type reads as white";
    m.setColor(Color(0, 0, 1, 1));
    EXPECT_EQ(m.GetColor("_Color"), Color(0, 0, 1, 1)) << "and setColor makes it a colour again";

    m.RemoveProperty("_Color");
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), Color::white()) << "no tint reads as white";
    m.setColor(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f, 1));
    m.RemoveProperty("_Color");
    // Removal followed by setting by name creates a new entry, which color() has to find without
    // setColor() having been called.
    m.SetColor("_Color", Color(0.25f, 0, 0, 1));
    EXPECT_EQ(m.color(), Color(0.25f, 0, 0, 1)) << "a tint set again by name after its removal";

    // Copies, made and assigned, tint themselves alone.
    Material copy(m);
    // Starts with a tint and shader of its own, so the assignment has existing values to replace.
    Material assigned(ShaderKind::Lit, Color(0, 0, 0, 1));
    assigned = m;
    copy.setColor(Color(0, 1, 1, 1));
    assigned.setColor(Color(1, 1, 0, 1));
    EXPECT_EQ(m.color(), Color(0.25f, 0, 0, 1));
    EXPECT_EQ(copy.color(), Color(0, 1, 1, 1));
    EXPECT_EQ(copy.GetColor("_Color"), Color(0, 1, 1, 1));
    EXPECT_EQ(assigned.color(), Color(1, 1, 0, 1));
    EXPECT_EQ(assigned.GetColor("_Color"), Color(1, 1, 0, 1));
    Material bare(ShaderKind::Lit);
    bare.RemoveProperty("_Color");
    // With no tint to copy, setColor() has to add the entry to the copy and leave the source
    // without one.
    Material bareCopy(bare);
    bareCopy.setColor(Color(0, 0.5f, 0, 1));
    EXPECT_EQ(bareCopy.color(), Color(0, 0.5f, 0, 1));
    EXPECT_FALSE(bare.HasProperty("_Color")) << "the copy of a material without a tint gets its own";
}

TEST(MeshRenderer, MaterialGivesTheRendererItsOwnCopyOnce) {
    World w;
    auto shared = Material::create(ShaderKind::Lit, Color(1, 1, 1));
    shared->SetColor("_RimColor", Color(0.5f, 0.5f, 0.5f));
    auto mesh = MeshBuilder().add(MeshBuilder::box({1, 1, 1})).build();
    auto* a = w.CreateGameObject("a")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = w.CreateGameObject("b")->AddComponent<MeshRenderer>(mesh, shared);

    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the second call returns the same copy";
    // After material() the renderer's own copy is also what sharedMaterial() returns, so from here
    // on edits to the shared one no longer reach a.
    EXPECT_EQ(a->sharedMaterial(), own);
    own->SetColor("_RimColor", Color(1, 0.4f, 1));
    EXPECT_EQ(shared->GetColor("_RimColor"), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Changing the shared one reaches every renderer still sharing it.
    b->sharedMaterial()->SetFloat("_DissolveThreshold", 0.3f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_DissolveThreshold"), 0.3f);

    // A material swap to a shared one: material() copies again.
    auto dead = Material::create();
    a->setSharedMaterial(dead);
    EXPECT_EQ(a->sharedMaterial(), dead);
    // Setting a shared material ends the renderer's ownership, so its earlier private copy is not
    // handed out again.
    EXPECT_NE(a->material(), dead);

    // setMaterial takes the given one as the renderer's own.
    auto given = Material::create(ShaderKind::Unlit);
    b->setMaterial(given);
    // No copy is made this time: the caller's pointer and the renderer's are the same object, so
    // edits through either show in both.
    EXPECT_EQ(b->material(), given);
}

TEST(MeshRenderer, VisibleOnlyWhenEnabledActiveAndComplete) {
    World w;
    auto* go = w.CreateGameObject("rock");
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_FALSE(r->visible()) << "no mesh, no material";
    // The conditions are met one at a time, so each check fails for a single known reason.
    r->mesh = MeshBuilder().add(MeshBuilder::box({1, 1, 1})).build();
    EXPECT_FALSE(r->visible()) << "no material";
    r->setSharedMaterial(Material::create());
    EXPECT_TRUE(r->visible());
    r->setEnabled(false);
    EXPECT_FALSE(r->visible());
    r->setEnabled(true);
    auto* parent = w.CreateGameObject("parent");
    go->transform().SetParent(parent);
    // The rock itself stays active and enabled; an inactive parent alone is enough to hide it.
    parent->SetActive(false);
    EXPECT_FALSE(r->visible());
    parent->SetActive(true);
    EXPECT_TRUE(r->visible());
    // A renderer with no material yet gets a lit one from material().
    auto* bare = w.CreateGameObject("bare")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->shader, ShaderKind::Lit);
    // material() has been called twice by now, and only the first call added an entry.
    EXPECT_EQ(bare->materials.size(), 1u);
}
