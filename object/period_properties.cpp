// The value classified by calendar year (first month 1) and by fiscal year (FirstMonth); its eras are in
// eras.cpp.
#include "object/quorvel.h"
#include "object/widened_result.h"

using namespace kalvor;

int16_t CQuorvel::PeriodOfValue(PeriodKind kind, int16_t fm) const {
    return IsNull() ? int16_t{-1} : PeriodOfDay(value_.Day(), kind, fm);
}

HRESULT CQuorvel::get_Year(short* pVal) { return StoreWidened(PeriodOfValue(PeriodKind::Year, 1), pVal); }
HRESULT CQuorvel::get_Month(qrvMonthConst* pVal) { return StoreWidened(PeriodOfValue(PeriodKind::Month, 1), pVal); }
HRESULT CQuorvel::get_Half(qrvHalfConst* pVal) { return StoreWidened(PeriodOfValue(PeriodKind::Half, 1), pVal); }
HRESULT CQuorvel::get_Quarter(qrvQuarterConst* pVal) {
    return StoreWidened(PeriodOfValue(PeriodKind::Quarter, 1), pVal);
}

HRESULT CQuorvel::get_FiscalYear(short* pVal) {
    return StoreWidened(PeriodOfValue(PeriodKind::Year, firstMonth_), pVal);
}
HRESULT CQuorvel::get_FiscalMonth(qrvMonthConst* pVal) {
    return StoreWidened(PeriodOfValue(PeriodKind::Month, firstMonth_), pVal);
}
HRESULT CQuorvel::get_FiscalHalf(qrvHalfConst* pVal) {
    return StoreWidened(PeriodOfValue(PeriodKind::Half, firstMonth_), pVal);
}
HRESULT CQuorvel::get_FiscalQuarter(qrvQuarterConst* pVal) {
    return StoreWidened(PeriodOfValue(PeriodKind::Quarter, firstMonth_), pVal);
}
