// The lists of dates that members hand to scripts: VT_ARRAY | VT_VARIANT, one dimension, lower bound 0,
// each element a VT_DATE, so that VBScript can index them and JScript read them with VBArray. An empty
// list is an array without elements, never VT_NULL.
#pragma once

#include "com/owners.h"

#include <windows.h>
#include <oleauto.h>

// A new list of count dates, the serial of each taken from nextSerial() in order, stored in list, which is
// written only when the list is made.
template <class NextSerial>
HRESULT MakeDateList(ULONG count, NextSerial nextSerial, VARIANT& list) {
    // Made as any array is (not as a vector), so that a copy of it, as the type information makes of a
    // late-bound result, keeps its features.
    SAFEARRAYBOUND bound{count, 0};
    SafeArrayRef dates(SafeArrayCreate(VT_VARIANT, 1, &bound));
    if (!dates) {
        return E_OUTOFMEMORY;
    }
    if (count > 0) {
        const SafeArrayData<VARIANT> cells(dates.Get());
        if (FAILED(cells.Result())) {
            return cells.Result();
        }
        for (ULONG i = 0; i < count; ++i) {
            V_VT(&cells.Cells()[i]) = VT_DATE;
            V_DATE(&cells.Cells()[i]) = nextSerial();
        }
    }
    VariantInit(&list);
    V_VT(&list) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&list) = dates.Detach();
    return S_OK;
}
