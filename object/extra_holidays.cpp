// ExtraHolidays: the object's own list of non-business days, read from a one-dimensional array of any
// element type that converts to a date, or from a script's array object, and handed back as a list.
#include "com/no_exceptions.h"
#include "object/argument_conversion.h"
#include "object/date_list.h"
#include "object/quorvel.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace kalvor;

namespace {

// The days read so far, one bit for each day of 0100-01-01..9999-12-31 (452 KB once a day is added): a
// list of any length, with any number of repeats, costs no more than that.
class DaySet {
public:
    void Add(DayNumber day) {
        if (bits_.empty()) {
            bits_.resize(Words);
        }
        const uint32_t offset = static_cast<uint32_t>(day - FirstValidDay);
        bits_[offset / 64] |= uint64_t{1} << (offset % 64);
    }
    // Ascending.
    std::vector<DayNumber> Days() const {
        std::vector<DayNumber> days;
        for (size_t word = 0; word < bits_.size(); ++word) {
            for (uint64_t rest = bits_[word]; rest != 0; rest &= rest - 1) {
                days.push_back(FirstValidDay + static_cast<DayNumber>(word * 64 + std::countr_zero(rest)));
            }
        }
        return days;
    }

private:
    static constexpr size_t Words = (LastValidDay - FirstValidDay) / 64 + 1;
    std::vector<uint64_t> bits_;
};

// The size of one cell of an array of this element type; 0 for the types a list never holds: booleans,
// error codes, objects and records.
size_t CellSize(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4: return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return 8;
        case VT_BSTR: return sizeof(BSTR);
        case VT_DECIMAL: return sizeof(DECIMAL);
        case VT_VARIANT: return sizeof(VARIANT);
        default: return 0;
    }
}

// One element, itself or through one reference: a date, a number or a text that converts to a day of
// 0100-01-01..9999-12-31. An empty slot, NULL, an error code, a boolean, an object or an array is refused.
HRESULT AppendDay(VARIANT& element, DaySet& days) {
    VARIANT* given = &element;
    if (V_VT(given) == (VT_BYREF | VT_VARIANT)) {
        given = V_VARIANTREF(given);
        if (!given) {
            return QRV_E_INVALIDVALUE;
        }
    }
    const VARTYPE type = V_VT(given) & ~VT_BYREF;
    if (type == VT_VARIANT || CellSize(type) == 0) {
        return QRV_E_INVALIDVALUE;
    }
    VARIANT date;
    VariantInit(&date);
    if (const HRESULT hr = ChangeType(date, *given, VT_DATE); hr != S_OK) {
        return ConversionFailure(hr);
    }
    if (!IsValidSerial(V_DATE(&date))) {
        return QRV_E_INVALIDVALUE;
    }
    days.Add(DayFromSerial(V_DATE(&date)));
    return S_OK;
}

// A SAFEARRAY of one dimension, any lower bound; null, or without dimensions, it holds no day.
HRESULT AppendArray(SAFEARRAY* array, VARTYPE type, DaySet& days) {
    if (!array || SafeArrayGetDim(array) == 0) {
        return S_OK;
    }
    // The cells are read at the size their type has: an array whose cells differ is refused, not overrun.
    const size_t cellSize = CellSize(type);
    if (SafeArrayGetDim(array) != 1 || cellSize == 0 || SafeArrayGetElemsize(array) != cellSize) {
        return QRV_E_INVALIDVALUE;
    }
    const ULONG count = array->rgsabound[0].cElements;
    if (count == 0) {
        return S_OK;
    }
    const SafeArrayData<uint8_t> cells(array);
    if (FAILED(cells.Result()) || !cells.Cells()) {
        return QRV_E_INVALIDVALUE;
    }
    for (ULONG i = 0; i < count; ++i) {
        void* cell = cells.Cells() + static_cast<size_t>(i) * cellSize;
        // A cell of any other type is read through a reference to it, without a copy.
        VARIANT view;
        V_VT(&view) = VT_BYREF | type;
        V_BYREF(&view) = cell;
        if (const HRESULT hr = AppendDay(type == VT_VARIANT ? *static_cast<VARIANT*>(cell) : view, days); hr != S_OK) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT ReadProperty(IDispatch& object, const std::wstring& name, Variant& value) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT hr = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); FAILED(hr)) {
        return ConversionFailure(hr);
    }
    DISPPARAMS none{};
    if (const HRESULT hr = object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.Put(),
                                         nullptr, nullptr);
        FAILED(hr)) {
        return ConversionFailure(hr);
    }
    return S_OK;
}

// A script's array: an object with a length and the members "0", "1", ... up to it, each present.
HRESULT AppendScriptArray(IDispatch& array, DaySet& days) {
    Variant length;
    if (const HRESULT hr = ReadProperty(array, L"length", length); hr != S_OK) {
        return hr;
    }
    VARIANT count;
    VariantInit(&count);
    if (const HRESULT hr = ChangeType(count, *length.Get(), VT_UI4); hr != S_OK) {
        return ConversionFailure(hr);
    }
    Variant element;
    for (ULONG i = 0; i < V_UI4(&count); ++i) {
        if (const HRESULT hr = ReadProperty(array, std::to_wstring(i), element); hr != S_OK) {
            return hr;
        }
        if (const HRESULT hr = AppendDay(*element.Get(), days); hr != S_OK) {
            return hr;
        }
    }
    return S_OK;
}

// Empty and NULL hold no day; an array or a script's array holds its elements; anything else is refused.
HRESULT AppendList(const VARIANT& list, DaySet& days) {
    const VARIANT* given = &list;
    if (V_VT(given) == (VT_BYREF | VT_VARIANT)) {
        given = V_VARIANTREF(given);
        if (!given) {
            return QRV_E_INVALIDVALUE;
        }
    }
    const VARTYPE type = V_VT(given);
    if (type == VT_EMPTY || type == VT_NULL) {
        return S_OK;
    }
    if (type & VT_ARRAY) {
        SAFEARRAY* array = type & VT_BYREF ? (V_ARRAYREF(given) ? *V_ARRAYREF(given) : nullptr) : V_ARRAY(given);
        return AppendArray(array, type & VT_TYPEMASK, days);
    }
    IDispatch* object = type == VT_DISPATCH                ? V_DISPATCH(given)
                        : type == (VT_BYREF | VT_DISPATCH) ? (V_DISPATCHREF(given) ? *V_DISPATCHREF(given) : nullptr)
                                                           : nullptr;
    return object ? AppendScriptArray(*object, days) : QRV_E_INVALIDVALUE;
}

}  // namespace

HRESULT CQuorvel::get_ExtraHolidays(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    VariantInit(pVal);
    const std::span<const DayNumber> days = extraHolidays_.Days();
    size_t next = 0;
    return MakeDateList(
        static_cast<ULONG>(days.size()), [&] { return SerialFromDay(days[next++]); }, *pVal);
}

HRESULT CQuorvel::put_ExtraHolidays(VARIANT newVal) {
    // The new list is made whole before it replaces the old one, which every refusal keeps.
    return WithoutExceptions([&] {
        DaySet days;
        if (const HRESULT hr = AppendList(newVal, days); hr != S_OK) {
            return hr;
        }
        extraHolidays_ = ExtraHolidayList(days.Days());
        return S_OK;
    });
}
