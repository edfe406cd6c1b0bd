// The value classified by calendar year (first month 1) and by fiscal year (FirstMonth); its eras are in
// eras.cpp.
#include "object/quorvel.h"
#include "object/widened_result.h"

using namespace kalvor;

HRESULT CQuorvel::get_Year(short* pVal) { return StoreWidened(Facts().year, pVal); }
HRESULT CQuorvel::get_Month(qrvMonthConst* pVal) { return StoreWidened(Facts().month, pVal); }
HRESULT CQuorvel::get_Half(qrvHalfConst* pVal) { return StoreWidened(Facts().half, pVal); }
HRESULT CQuorvel::get_Quarter(qrvQuarterConst* pVal) { return StoreWidened(Facts().quarter, pVal); }
HRESULT CQuorvel::get_FiscalYear(short* pVal) { return StoreWidened(Facts().fiscalYear, pVal); }
HRESULT CQuorvel::get_FiscalMonth(qrvMonthConst* pVal) { return StoreWidened(Facts().fiscalMonth, pVal); }
HRESULT CQuorvel::get_FiscalHalf(qrvHalfConst* pVal) { return StoreWidened(Facts().fiscalHalf, pVal); }
HRESULT CQuorvel::get_FiscalQuarter(qrvQuarterConst* pVal) { return StoreWidened(Facts().fiscalQuarter, pVal); }
