#pragma once
// A plain single object, created with its parameterless constructor on first access and kept
// to the end of the run. Main thread only.
#include <memory>

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }

private:
    static inline std::unique_ptr<T> instance_;
};
