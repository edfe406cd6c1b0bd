// The value classified by calendar year (first month 1) and by fiscal year (FirstMonth).
#include "object/quorvel.h"

using namespace kalvor;

int16_t CQuorvel::PeriodOfValue(PeriodKind kind, int16_t fm) const {
    return IsNull() ? int16_t{-1} : PeriodOfDay(ValueDay, kind, fm);
}

namespace {

// 16-bit results are stored as they are, enumerations widened with their sign so that -1 stays -1.
template <typename Result>
HRESULT StorePeriod(int16_t period, Result* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<Result>(static_cast<int32_t>(period));
    return S_OK;
}

}  // namespace

HRESULT CQuorvel::get_Year(short* pVal) { return StorePeriod(PeriodOfValue(PeriodKind::Year, 1), pVal); }
HRESULT CQuorvel::get_Month(qrvMonthConst* pVal) { return StorePeriod(PeriodOfValue(PeriodKind::Month, 1), pVal); }
HRESULT CQuorvel::get_Half(qrvHalfConst* pVal) { return StorePeriod(PeriodOfValue(PeriodKind::Half, 1), pVal); }
HRESULT CQuorvel::get_Quarter(qrvQuarterConst* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Quarter, 1), pVal);
}
HRESULT CQuorvel::get_Era(qrvEraConst* pVal) { return StorePeriod(PeriodOfValue(PeriodKind::Era, 1), pVal); }
HRESULT CQuorvel::get_EraYear(short* pVal) { return StorePeriod(PeriodOfValue(PeriodKind::EraYear, 1), pVal); }

HRESULT CQuorvel::get_FiscalYear(short* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Year, FirstMonth), pVal);
}
HRESULT CQuorvel::get_FiscalMonth(qrvMonthConst* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Month, FirstMonth), pVal);
}
HRESULT CQuorvel::get_FiscalHalf(qrvHalfConst* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Half, FirstMonth), pVal);
}
HRESULT CQuorvel::get_FiscalQuarter(qrvQuarterConst* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Quarter, FirstMonth), pVal);
}
HRESULT CQuorvel::get_FiscalEra(qrvEraConst* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::Era, FirstMonth), pVal);
}
HRESULT CQuorvel::get_FiscalEraYear(short* pVal) {
    return StorePeriod(PeriodOfValue(PeriodKind::EraYear, FirstMonth), pVal);
}
