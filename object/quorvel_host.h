// What an object needs from whatever serves it: lifetime accounting and type information.
#pragma once

#include <windows.h>
#include <oaidl.h>

struct QuorvelHost {
    virtual void ObjectCreated() = 0;                                   // called once by the constructor
    virtual void ObjectDestroyed() = 0;                                 // called once by the destructor
    virtual HRESULT FetchTypeInfo(LCID lcid, ITypeInfo** ppTInfo) = 0;  // adds one reference for the caller
protected:
    ~QuorvelHost() = default;
};
