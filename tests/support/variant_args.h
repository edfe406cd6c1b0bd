// VARIANT arguments built by hand, as clients pass them; none of them owns memory except TextArg.
#pragma once

#include "com/owners.h"

#include <windows.h>
#include <oleauto.h>

inline VARIANT DateArg(double serial) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DATE;
    V_DATE(&v) = serial;
    return v;
}

inline VARIANT NullArg() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_NULL;
    return v;
}

// An omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
inline VARIANT Omitted() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ERROR;
    V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
    return v;
}

inline VARIANT I2Arg(short value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I2;
    V_I2(&v) = value;
    return v;
}

inline VARIANT I4Arg(LONG value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

inline VARIANT R8Arg(double value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}

inline VARIANT I8Arg(LONGLONG value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I8;
    V_I8(&v) = value;
    return v;
}

inline VARIANT UI8Arg(ULONGLONG value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_UI8;
    V_UI8(&v) = value;
    return v;
}

// Currency in its raw form: ten-thousandths.
inline VARIANT CurrencyArg(LONGLONG tenThousandths) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_CY;
    V_CY(&v).int64 = tenThousandths;
    return v;
}

inline VARIANT DecimalArg(double value) {
    VARIANT v;
    VariantInit(&v);
    VarDecFromR8(value, &V_DECIMAL(&v));
    V_VT(&v) = VT_DECIMAL;  // after the value: the decimal's first field is where the type lives
    return v;
}

inline VARIANT BoolArg(bool value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// A variable passed by reference, as script engines pass them: VT_BYREF | VT_VARIANT to *target.
inline VARIANT RefArg(VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = target;
    return v;
}

// An owned BSTR VARIANT, cleared on destruction; pass .v to members (they must not free it).
struct TextArg {
    explicit TextArg(const wchar_t* text) {
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(text);
    }
    Variant owner;
    VARIANT& v = *owner.Get();
};
