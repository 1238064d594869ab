// Enters a single-threaded COM apartment for one test, as the host does before it loads the
// filter, and leaves it again afterwards.
#pragma once

#include "platform/com.h"

class Apartment {
public:
    Apartment() : m_bEntered(SUCCEEDED(CoInitialize(nullptr))) {}
    Apartment(const Apartment &) = delete;
    Apartment &operator=(const Apartment &) = delete;
    ~Apartment() {
        if (m_bEntered)
            CoUninitialize();
    }

    bool Entered() const { return m_bEntered; }

private:
    bool m_bEntered;
};
