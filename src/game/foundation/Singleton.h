#pragma once
#include <atomic>
#include <mutex>

// Base of the game's process-wide services. The instance is made on first use and lives until
// the process ends; it is never replaced, so references to it stay valid across scene loads.
//
//   class DataManager : public Singleton<DataManager> { ... };
//   DataManager::Instance().init();
template <class T>
class Singleton {
public:
    // Creation is tested twice, the second time under the lock, so two first calls from
    // different threads make one instance; once it exists no lock is taken. A constructor that
    // throws leaves the instance empty and the lock released.
    static T& Instance() {
        T* existing = _instance.load(std::memory_order_acquire);
        if (existing) return *existing;
        std::lock_guard<std::mutex> lock(mutex);
        existing = _instance.load(std::memory_order_relaxed);
        if (!existing) {
            existing = new T();
            _instance.store(existing, std::memory_order_release);
        }
        return *existing;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Deliberately never deleted: services must outlive every scene object that may call them
    // from its own tear-down.
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex mutex;
};
