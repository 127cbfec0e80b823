#pragma once
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "game/foundation/Singleton.h"

// The untyped payload of an event; no listener of the game reads it.
using EventInfo = std::any;

// A listener: a callable identified by (owner, handler). Two listeners made separately for the
// same owner and the same member function are equal, so an owner can unregister with a fresh
// value:
//   EventCenter::Instance().AddEventListener("reviveSuccess", EventListener(this, &UIGameOver::reviveSuccess));
//   EventCenter::Instance().RemoveEventListener("reviveSuccess", EventListener(this, &UIGameOver::reviveSuccess));
class EventListener {
public:
    template <class Owner>
    EventListener(Owner* owner, void (Owner::*handler)(const EventInfo& info))
        : owner_(owner), handlerType_(typeid(handler)) {
        static_assert(sizeof(handler) <= sizeof(handlerBytes_));
        std::memcpy(handlerBytes_.data(), &handler, sizeof(handler));
        call_ = [owner, handler](const EventInfo& info) { (owner->*handler)(info); };
    }

    // For handlers that are not member functions: the owner and a name stand for the identity.
    EventListener(const void* owner, const char* handlerName, std::function<void(const EventInfo&)> call);

    void operator()(const EventInfo& info) const { call_(info); }
    bool operator==(const EventListener& other) const;
    const void* owner() const { return owner_; }

private:
    const void* owner_;
    std::type_index handlerType_;
    std::array<unsigned char, 2 * sizeof(void*)> handlerBytes_{};
    std::string handlerName_;
    std::function<void(const EventInfo&)> call_;
};

// The string-keyed event bus shared by every scene. Main thread only; no lock.
class EventCenter : public Singleton<EventCenter> {
public:
    EventCenter() = default;

    // Appends to name's list (the same listener may be added more than once).
    void AddEventListener(const std::string& name, const EventListener& action);
    // Removes the last entry equal to action; unknown names and listeners are ignored. The
    // name's entry stays, possibly empty.
    void RemoveEventListener(const std::string& name, const EventListener& action);
    // Calls name's listeners in registration order with info. The list is copied first, so
    // listeners added or removed meanwhile count from the next trigger. An exception from a
    // listener stops the dispatch and reaches the caller.
    void EventTrigger(const std::string& name, const EventInfo& info = {});
    void Clear();
    void Init() {}

    // Registrations under name (0 for an unknown name).
    size_t listenerCount(const std::string& name) const;

    std::map<std::string, std::vector<EventListener>> eventDic;
};
