// What an object needs from whatever serves it: lifetime accounting and type information.
#pragma once

#include "object/direct_dispatch.h"
#include "object/member_names.h"

#include <windows.h>
#include <oaidl.h>

struct QuorvelHost {
    virtual void ObjectCreated() = 0;                                   // called once by the constructor
    virtual void ObjectDestroyed() = 0;                                 // called once by the destructor
    virtual HRESULT FetchTypeInfo(LCID lcid, ITypeInfo** ppTInfo) = 0;  // adds one reference for the caller
    // The names table built from the description that FetchTypeInfo hands out, kept while any object lives;
    // asked after a successful fetch. Null leaves every name to the description.
    virtual const CMemberNames* MemberNames() { return nullptr; }
    // The late-bound calls built from the same description and kept as long; asked after a successful
    // fetch. Without them (no memory to build them) every late-bound call fails.
    virtual const CDirectDispatch* DirectDispatch() { return nullptr; }

protected:
    ~QuorvelHost() = default;
};
