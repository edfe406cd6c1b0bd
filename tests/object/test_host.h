// A host for objects under test: counts them and serves IQuorvel's type information from the
// quorvel.tlb copied next to the test program.
#pragma once

#include "com/owners.h"
#include "object/quorvel_host.h"

#include <memory>

class TestHost final : public QuorvelHost {
public:
    void ObjectCreated() override { ++created_; }
    void ObjectDestroyed() override { ++destroyed_; }
    HRESULT FetchTypeInfo(LCID lcid, ITypeInfo** ppTInfo) override;
    const CDirectDispatch* DirectDispatch() override;

    int Created() const { return created_; }
    int Live() const { return created_ - destroyed_; }

private:
    int created_ = 0;
    int destroyed_ = 0;
    ComRef<ITypeInfo> info_;
    std::unique_ptr<const CDirectDispatch> direct_;
};
