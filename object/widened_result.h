// The object keeps its settings and periods in 16-bit fields; results of 32-bit enumerations and of
// shorts are widened with the sign, so that -1 stays -1.
#pragma once

#include <windows.h>

#include <cstdint>

template <typename Result>
HRESULT StoreWidened(int16_t field, Result* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<Result>(static_cast<int32_t>(field));
    return S_OK;
}
