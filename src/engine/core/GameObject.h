#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace eng {

class World;

// A named node of the scene tree with its transform and components.
// Objects are owned by the World; others hold raw pointers while the object is alive,
// or a weak handle (weak()) when they may outlive it.
class GameObject : public std::enable_shared_from_this<GameObject>, private ObjectFlags {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and SetParent: the frame asks it of every component.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Destroy was asked for; the object goes at the end of the frame.
    bool isDestroyed() const { return destroyRequested_; }
    // Keeps this object (and its children) through scene loads.
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return survives_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }

    // b as a T, or nullptr. A class that no other derives from (final) is known by its exact
    // type, a fraction of the cost of dynamic_cast's walk of the class tree on every component
    // that is not one: the look-ups made every frame are of such classes.
    template <class T>
    static T* as(Behaviour* b) {
        if constexpr (std::is_final_v<T>)
            return b && typeid(*b) == typeid(T) ? static_cast<T*>(b) : nullptr;
        else
            return dynamic_cast<T*>(b);
    }

    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : transform_.children())
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps (cleared first): no allocation once it has grown.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* p = this; p; p = p->transform_.parent())
            if (T* t = p->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
    // Changes whenever a component is added, its destruction is asked for or it is removed, so
    // that a component keeping what GetComponent found knows when to ask again.
    unsigned componentsChanged() const { return componentsChanged_; }

    // Child by name or "a/b" path, inactive children included.
    GameObject* Find(std::string_view path) const { return transform_.Find(path); }

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        // GetComponents' test in place, without its list.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        for (GameObject* c : transform_.children()) c->collectInChildren<T>(out, includeInactive);
    }

    void attach(std::unique_ptr<Behaviour> component);
    // Runs OnEnable / OnDisable down the tree after this object's effective activity changed.
    void hierarchyActivityChanged(bool wasActiveInHierarchy);
    void propagateActivity(bool nowActive);
    // Recomputes activeInHierarchy below a change of activeSelf or of the parent; no hooks run.
    void refreshActivity();

    World& world_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool survives_ = false;
    unsigned componentsChanged_ = 0;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace eng
