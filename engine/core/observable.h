#pragma once
// An object that tells its observers of its changes.
#include "engine/core/observer.h"

namespace vyre {

template <typename E>
class observable {
public:
    virtual ~observable() = default;
    // The observer stays registered until it is removed; the observable does not own it.
    virtual void add(observer<E>& o) = 0;
    virtual void remove(observer<E>& o) = 0;
    virtual void notify(const E& event) = 0;

protected:
    observable() = default;
    observable(const observable&) = default;
    observable& operator=(const observable&) = default;
};

} // namespace vyre
