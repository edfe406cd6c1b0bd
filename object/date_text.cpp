// The text members: a date and its time written by a pattern, and the date that a text names, both under
// the eras for text.
#include "engine/date_text.h"

#include "com/owners.h"
#include "object/argument_conversion.h"
#include "object/quorvel.h"

#include <array>
#include <string_view>

using namespace kalvor;

namespace {

std::u16string_view TextOf(BSTR text) { return {reinterpret_cast<const char16_t*>(text), SysStringLen(text)}; }

// The text behind a reference as script engines and VBA pass it; anything else as it is.
const VARIANT& ThroughTextReference(const VARIANT& v) {
    if (V_VT(&v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&v)) return *V_VARIANTREF(&v);
    return v;
}

}  // namespace

EraTable CQuorvel::ErasForText() const { return PlatformErasInForce() ? systemEras_->Table() : CurrentEras(); }

HRESULT CQuorvel::FormatDate(VARIANT Date, BSTR Pattern, BSTR* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullptr;
    const std::u16string_view pattern = TextOf(Pattern);
    // The pattern first: an invalid one is refused whatever the date.
    if (!IsValidDatePattern(pattern)) {
        return QRV_E_INVALIDVALUE;
    }
    DateValue date;
    const Opening opened = OpenDateArguments({{Date, date}}, true, DateRange::ValidDaysOnly);
    if (opened.Failed()) {
        return opened.Answer();
    }
    // Room for the longest text a valid pattern writes, so that the result string is the one allocation.
    std::array<char16_t, MaxFormattedUnits> text;
    FormattedDate written{FormatOutcome::NoEra, 0};
    if (opened.Proceeds()) {
        written = FormatDateText(pattern, date.Serial(), ErasForText(), firstMonth_, text);
    }
    if (written.outcome == FormatOutcome::Invalid) {
        return QRV_E_INVALIDVALUE;
    }
    // A NULL date and a date without the era that the pattern writes give the empty string.
    const UINT length = written.outcome == FormatOutcome::Written ? static_cast<UINT>(written.length) : 0;
    *pVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), length);
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQuorvel::ParseDate(VARIANT Text, qrvParseModeConst Mode, VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    if (Mode != qrvParseLenient && Mode != qrvParseStrict) {
        return QRV_E_INVALIDVALUE;
    }
    const VARIANT& given = ThroughTextReference(Text);
    // A form's empty field: no date, and no error.
    if (V_VT(&given) == VT_NULL || V_VT(&given) == VT_EMPTY) {
        return S_OK;
    }
    BSTR text = nullptr;
    Variant converted;
    if (V_VT(&given) == VT_BSTR) {
        text = V_BSTR(&given);
    } else if (V_VT(&given) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&given)) {
        text = *V_BSTRREF(&given);
    } else {
        if (const HRESULT hr = ChangeType(*converted.Get(), given, VT_BSTR); FAILED(hr)) {
            return ConversionFailure(hr);
        }
        text = V_BSTR(converted.Get());
    }
    const DayNumber day =
        ParseDateText(TextOf(text), ErasForText(), PlatformErasInForce(), static_cast<ParseMode>(Mode));
    if (day != NoDay) {
        DateVariantFromDay(*pDate, day);
    }
    return S_OK;
}
