/*
 * Keeps listeners per event name and calls them when the event is triggered. Removal depends on
 * listener equality, which compares the owner and handler identity but not the stored callable,
 * since std::function objects cannot be compared with each other.
 */
#include "game/foundation/EventCenter.h"

#include <algorithm>

// The void type marks a listener identified by name, so it cannot equal one built from a member
// function. A null name counts as an empty one.
EventListener::EventListener(const void* owner, const char* handlerName, std::function<void(const EventInfo&)> call)
    : owner_(owner), handlerType_(typeid(void)), handlerName_(handlerName ? handlerName : ""), call_(std::move(call)) {}

bool EventListener::operator==(const EventListener& other) const {
    return owner_ == other.owner_ && handlerType_ == other.handlerType_ && handlerBytes_ == other.handlerBytes_ &&
           handlerName_ == other.handlerName_;
}

void EventCenter::AddEventListener(const std::string& name, const EventListener& action) {
    eventDic[name].push_back(action);
}

void EventCenter::RemoveEventListener(const std::string& name, const EventListener& action) {
    auto entry = eventDic.find(name);
    if (entry == eventDic.end()) return;
    auto& list = entry->second;
    auto last = std::find(list.rbegin(), list.rend(), action);
    // A reverse iterator's base lies one element further on, so it is advanced first: for the last
    // match at index 2, next(last).base() points at index 2.
    if (last != list.rend()) list.erase(std::next(last).base());
}

void EventCenter::EventTrigger(const std::string& name, const EventInfo& info) {
    auto entry = eventDic.find(name);
    if (entry == eventDic.end() || entry->second.empty()) return;
    const std::vector<EventListener> snapshot = entry->second;
    for (const EventListener& listener : snapshot) listener(info);
}

void EventCenter::Clear() { eventDic.clear(); }

size_t EventCenter::listenerCount(const std::string& name) const {
    auto entry = eventDic.find(name);
    return entry == eventDic.end() ? 0 : entry->second.size();
}
