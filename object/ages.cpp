// Age and SchoolEntryYear: a person's completed years on a date, and the year a child starts school.
#include "engine/ages.h"

#include "object/quorvel.h"

using namespace kalvor;

HRESULT CQuorvel::Age(VARIANT BirthDate, VARIANT Date, LONG* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    DateValue birth, date;
    if (const Opening opened =
            OpenDateArguments({{BirthDate, birth, IfOmitted::Refuse}, {Date, date}}, true, DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    if (birth.Day() > date.Day()) {
        return QRV_E_INVALIDVALUE;
    }
    *pVal = AgeOn(birth.Day(), date.Day());
    return S_OK;
}

HRESULT CQuorvel::SchoolEntryYear(VARIANT BirthDate, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    DateValue birth;
    if (const Opening opened =
            OpenDateArguments({{BirthDate, birth, IfOmitted::Refuse}}, true, DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // 10006 at most: the year fits.
    *pVal = static_cast<short>(kalvor::SchoolEntryYear(birth.Day()));
    return S_OK;
}
