// The registration exports and members such as Version run C++ that allocates (paths, the registry
// script); no exception may cross into the caller, so running out of memory becomes the HRESULT a COM
// caller expects.
#pragma once

#include <windows.h>

#include <new>

template <class Body>
HRESULT WithoutExceptions(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
