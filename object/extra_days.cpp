// ExtraHolidays and ExtraWorkdays: the company's own closing days and working days, read from a
// one-dimensional array of any element type that converts to a date, from a script's array object, or from a
// two-dimensional array of rows (a date and an optional name, as a spreadsheet range's value holds them),
// and handed back as lists of dates.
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

// What a VARIANT holds, read through one reference to a VARIANT; null for a null reference.
const VARIANT* Referenced(const VARIANT& given) {
    return V_VT(&given) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&given) : &given;
}

// The days read so far, and the names that rows gave them, in the order read. The names point into the
// list being read, which outlives the reading.
struct ReadDays {
    DaySet days;
    std::vector<NamedDay> names;
};

// The day of one element or first cell: a date, a number or a text that converts to a day of
// 0100-01-01..9999-12-31. An empty slot, NULL, an error code, a boolean, an object or an array is refused.
HRESULT DayOf(const VARIANT& element, DayNumber& day) {
    const VARIANT* given = Referenced(element);
    if (!given) {
        return QRV_E_INVALIDVALUE;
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
    day = DayFromSerial(V_DATE(&date));
    return S_OK;
}

HRESULT AppendDay(const VARIANT& element, ReadDays& read) {
    DayNumber day = NoDay;
    if (const HRESULT hr = DayOf(element, day); hr != S_OK) {
        return hr;
    }
    read.days.Add(day);
    return S_OK;
}

constexpr UINT LongestName = 255;

// A row's first cell that leaves the row out: Empty or an empty text, as a spreadsheet's blank row gives.
bool IsBlankCell(const VARIANT& cell) {
    const VARIANT* given = Referenced(cell);
    if (!given) {
        return false;
    }
    switch (V_VT(given)) {
        case VT_EMPTY: return true;
        case VT_BSTR: return SysStringLen(V_BSTR(given)) == 0;
        case VT_BYREF | VT_BSTR: return V_BSTRREF(given) && SysStringLen(*V_BSTRREF(given)) == 0;
        default: return false;
    }
}

// A name cell: Empty, NULL or an empty text for none, or a text of at most 255 characters.
HRESULT NameOf(const VARIANT& cell, std::u16string_view& name) {
    const VARIANT* given = Referenced(cell);
    if (!given) {
        return QRV_E_INVALIDVALUE;
    }
    BSTR text = nullptr;
    switch (V_VT(given)) {
        case VT_EMPTY:
        case VT_NULL: name = {}; return S_OK;
        case VT_BSTR: text = V_BSTR(given); break;
        case VT_BYREF | VT_BSTR:
            if (!V_BSTRREF(given)) {
                return QRV_E_INVALIDVALUE;
            }
            text = *V_BSTRREF(given);
            break;
        default: return QRV_E_INVALIDVALUE;
    }
    const UINT length = SysStringLen(text);
    if (length > LongestName) {
        return QRV_E_INVALIDVALUE;
    }
    name = {reinterpret_cast<const char16_t*>(text), length};
    return S_OK;
}

// A cell of an array, as a VARIANT: itself when the array holds VARIANTs, else a reference to it.
VARIANT CellView(uint8_t* cell, VARTYPE type) {
    if (type == VT_VARIANT) {
        return *reinterpret_cast<VARIANT*>(cell);
    }
    VARIANT view;
    V_VT(&view) = VT_BYREF | type;
    V_BYREF(&view) = cell;
    return view;
}

// A SAFEARRAY of one dimension, of days, or of two, of rows, any lower bounds; null, without dimensions or
// without elements, it holds no day.
HRESULT AppendArray(SAFEARRAY* array, VARTYPE type, ReadDays& read) {
    if (!array || SafeArrayGetDim(array) == 0) {
        return S_OK;
    }
    // The cells are read at the size their type has: an array whose cells differ is refused, not overrun.
    const UINT dimensions = SafeArrayGetDim(array);
    const size_t cellSize = CellSize(type);
    if (dimensions > 2 || cellSize == 0 || SafeArrayGetElemsize(array) != cellSize) {
        return QRV_E_INVALIDVALUE;
    }
    // The bounds are kept last dimension first: the rows are the first dimension, and the first index runs
    // fastest through the cells.
    const ULONG rows = array->rgsabound[dimensions - 1].cElements;
    const ULONG columns = dimensions == 2 ? array->rgsabound[0].cElements : 1;
    if (columns > 2) {
        return QRV_E_INVALIDVALUE;
    }
    if (rows == 0 || columns == 0) {
        return S_OK;
    }
    const SafeArrayData<uint8_t> cells(array);
    if (FAILED(cells.Result()) || !cells.Cells()) {
        return QRV_E_INVALIDVALUE;
    }
    for (ULONG row = 0; row < rows; ++row) {
        const VARIANT first = CellView(cells.Cells() + static_cast<size_t>(row) * cellSize, type);
        if (dimensions == 1) {
            if (const HRESULT hr = AppendDay(first, read); hr != S_OK) {
                return hr;
            }
            continue;
        }
        if (IsBlankCell(first)) {
            continue;
        }
        DayNumber day = NoDay;
        if (const HRESULT hr = DayOf(first, day); hr != S_OK) {
            return hr;
        }
        read.days.Add(day);
        if (columns == 2) {
            std::u16string_view name;
            const VARIANT second = CellView(cells.Cells() + (static_cast<size_t>(rows) + row) * cellSize, type);
            if (const HRESULT hr = NameOf(second, name); hr != S_OK) {
                return hr;
            }
            read.names.push_back({day, name});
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
HRESULT AppendScriptArray(IDispatch& array, ReadDays& read) {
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
        if (const HRESULT hr = AppendDay(*element.Get(), read); hr != S_OK) {
            return hr;
        }
    }
    return S_OK;
}

// Empty and NULL hold no day; an array or a script's array holds its elements; anything else is refused.
HRESULT AppendList(const VARIANT& list, ReadDays& read) {
    const VARIANT* given = Referenced(list);
    if (!given) {
        return QRV_E_INVALIDVALUE;
    }
    const VARTYPE type = V_VT(given);
    if (type == VT_EMPTY || type == VT_NULL) {
        return S_OK;
    }
    if (type & VT_ARRAY) {
        SAFEARRAY* array = type & VT_BYREF ? (V_ARRAYREF(given) ? *V_ARRAYREF(given) : nullptr) : V_ARRAY(given);
        return AppendArray(array, type & VT_TYPEMASK, read);
    }
    IDispatch* object = type == VT_DISPATCH                ? V_DISPATCH(given)
                        : type == (VT_BYREF | VT_DISPATCH) ? (V_DISPATCHREF(given) ? *V_DISPATCHREF(given) : nullptr)
                                                           : nullptr;
    return object ? AppendScriptArray(*object, read) : QRV_E_INVALIDVALUE;
}

// Reads a put's value and hands what it read to replace; every refusal keeps the lists as they were.
template <class Replace>
HRESULT PutList(const VARIANT& list, Replace replace) {
    return WithoutExceptions([&] {
        ReadDays read;
        if (const HRESULT hr = AppendList(list, read); hr != S_OK) {
            return hr;
        }
        replace(read);
        return S_OK;
    });
}

HRESULT GetDays(const ExtraDayList& list, VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    VariantInit(pVal);
    const std::span<const DayNumber> days = list.Days();
    size_t next = 0;
    return MakeDateList(
        static_cast<ULONG>(days.size()), [&] { return SerialFromDay(days[next++]); }, *pVal);
}

}  // namespace

HRESULT CQuorvel::get_ExtraHolidays(VARIANT* pVal) { return GetDays(extraDays_.Holidays(), pVal); }

HRESULT CQuorvel::put_ExtraHolidays(VARIANT newVal) {
    return PutList(newVal, [this](const ReadDays& read) {
        extraDays_ = CompanyDays(ExtraDayList(read.days.Days(), read.names), extraDays_.Workdays());
    });
}

HRESULT CQuorvel::get_ExtraWorkdays(VARIANT* pVal) { return GetDays(extraDays_.Workdays(), pVal); }

HRESULT CQuorvel::put_ExtraWorkdays(VARIANT newVal) {
    // Names are read, so that a bad one is refused as for the holidays, and then left out.
    return PutList(newVal, [this](const ReadDays& read) {
        extraDays_ = CompanyDays(extraDays_.Holidays(), ExtraDayList(read.days.Days()));
    });
}
