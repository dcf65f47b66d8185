#pragma once

namespace eng {

// The static `Instance` of a service: set when an object is created (the newest wins), cleared
// when an object is destroyed only if it is still the one in the slot.
//
//     class MainMenu : public eng::Node {
//         void Awake() override { eng::SingletonSlot<MainMenu>::Set(this); }
//         ~MainMenu() override { eng::SingletonSlot<MainMenu>::Clear(this); }
//     public:
//         static MainMenu* Instance() { return eng::SingletonSlot<MainMenu>::Get(); }
//     };
//
// Or hold a SingletonSlot<T>::Claim member, which does both.
template <class T>
class SingletonSlot {
public:
    static T* Get() { return instance_; }
    static bool IsSet() { return instance_ != nullptr; }
    static void Set(T* object) { instance_ = object; }
    // Clears only when `object` is the current instance; returns whether it was.
    static bool Clear(const T* object) {
        if (instance_ != object || object == nullptr) return false;
        instance_ = nullptr;
        return true;
    }
    static void Reset() { instance_ = nullptr; }

    class Claim {
    public:
        explicit Claim(T* object) : object_(object) { SingletonSlot::Set(object); }
        ~Claim() { SingletonSlot::Clear(object_); }
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
    private:
        T* object_;
    };

private:
    static inline T* instance_ = nullptr;
};

}  // namespace eng
