// The platform's conversion of an argument, and what an argument whose conversion failed answers.
#pragma once

#include "object/quorvel.h"

#include <windows.h>
#include <oleauto.h>

// Converts without writing to the source, which may be the caller's own VARIANT: on x64 an argument
// passed by value is a pointer to the caller's copy, and the caller clears that copy afterwards.
// (The platform declares the source without const but only reads it.) A reference to a text converts
// as the text itself: Wine's copy through the reference answers a type mismatch when it runs out of
// memory, where the text itself answers E_OUTOFMEMORY.
inline HRESULT ChangeType(VARIANT& destination, const VARIANT& source, VARTYPE type) {
    if (V_VT(&source) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&source)) {
        VARIANT text;  // a view of the caller's string, never cleared
        V_VT(&text) = VT_BSTR;
        V_BSTR(&text) = *V_BSTRREF(&source);
        return VariantChangeType(&destination, &text, 0, type);
    }
    return VariantChangeType(&destination, const_cast<VARIANT*>(&source), 0, type);
}

// Running out of memory is no fault of the value, so it stays E_OUTOFMEMORY; any other failure means the
// value does not convert.
inline HRESULT ConversionFailure(HRESULT hr) { return hr == E_OUTOFMEMORY ? E_OUTOFMEMORY : QRV_E_INVALIDVALUE; }
