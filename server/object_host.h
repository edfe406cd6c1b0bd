// The module's side of every Quorvel object: each live object, plain or aggregated, holds one module lock
// and one place in the type-information cache, and late-bound calls fetch the cached description and its
// names.
#pragma once

#include "object/quorvel_host.h"

#include <windows.h>
#include <unknwn.h>

class CObjectHost final : public QuorvelHost {
public:
    void ObjectCreated() override;
    void ObjectDestroyed() override;
    HRESULT FetchTypeInfo(LCID lcid, ITypeInfo** ppTInfo) override;
    const CMemberNames* MemberNames() override;
    const CDirectDispatch* DirectDispatch() override;
};

// The instance creator of the class table: a null outer makes a plain object, any other an aggregate.
HRESULT CreateQuorvelInstance(IUnknown* outer, REFIID riid, void** ppv);
