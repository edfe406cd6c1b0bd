// The class object and the lifetime of objects, driven through the DLL's exports as COM drives them.
// Each step checks its HRESULT and then what DllCanUnloadNow says: S_OK only when the lock count is 0.
#include "com/com_ref.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"

#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An outer object that aggregates Quorvel, as a client composing its own object would.
class Outer final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++count); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--count); }

    LONG count = 1;  // lives on the test's stack; the count only shows what reached it
    IUnknown* inner = nullptr;
};

class ClassObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, Dll().getClassObject);
        ASSERT_EQ(S_OK, Dll().canUnloadNow()) << "an earlier test left the module locked";
    }
    void TearDown() override { EXPECT_EQ(S_OK, Dll().canUnloadNow()); }

    static void GetFactory(ComRef<IClassFactory>& factory) {
        ASSERT_EQ(S_OK, Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid()));
    }
};

enum class Op {
    GetClassObject,  // class identifier `clsid`, interface `iid` into `slot`
    Create,          // through the factory in slot 0, plain or with the outer object, `iid` into `slot`
    CreateAggregated,
    Query,       // QueryInterface of the object in `source` for `iid` into `slot`
    Same,        // S_OK when `slot` and `source` hold the same pointer
    Release,     // releases `slot`
    LockServer,  // through the factory in slot 0
    UnlockServer,
};

struct Step {
    const char* what;
    Op op;
    const GUID* clsid;
    const IID* iid;
    int slot;
    int source;
    HRESULT result;
    HRESULT canUnload;
};

const IID& Anything = IID_IPersist;

static const Step Steps[] = {
    {"first class object", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_FALSE},
    {"second request", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 1, 0, S_OK, S_FALSE},
    {"one class object for both", Op::Same, nullptr, nullptr, 1, 0, S_OK, S_FALSE},
    {"the client keeps one reference", Op::Release, nullptr, nullptr, 1, 0, S_OK, S_FALSE},
    {"the cache alone does not lock", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_OK},
    {"interface the class object lacks", Op::GetClassObject, &CLSID_Quorvel, &IID_IQuorvel, 2, 0, E_NOINTERFACE, S_OK},
    {"unknown class", Op::GetClassObject, &IID_IQuorvel, &IID_IClassFactory, 2, 0, CLASS_E_CLASSNOTAVAILABLE, S_OK},
    {"class object as IUnknown", Op::GetClassObject, &CLSID_Quorvel, &IID_IUnknown, 1, 0, S_OK, S_FALSE},
    {"and as IClassFactory", Op::Query, nullptr, &IID_IClassFactory, 0, 1, S_OK, S_FALSE},
    {"both are one pointer", Op::Same, nullptr, nullptr, 0, 1, S_OK, S_FALSE},
    {"factory lacks IDispatch", Op::Query, nullptr, &IID_IDispatch, 2, 0, E_NOINTERFACE, S_FALSE},
    {"drop the IUnknown", Op::Release, nullptr, nullptr, 1, 0, S_OK, S_FALSE},
    {"object lacks IClassFactory", Op::Create, nullptr, &IID_IClassFactory, 2, 0, E_NOINTERFACE, S_FALSE},
    {"outer asks for IQuorvel", Op::CreateAggregated, nullptr, &IID_IQuorvel, 2, 0, CLASS_E_NOAGGREGATION, S_FALSE},
    {"outer asks for IDispatch", Op::CreateAggregated, nullptr, &IID_IDispatch, 2, 0, CLASS_E_NOAGGREGATION, S_FALSE},
    {"failed creations left no lock", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_OK},
    {"class object again", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_FALSE},
    {"plain object", Op::Create, nullptr, &IID_IDispatch, 3, 0, S_OK, S_FALSE},
    {"aggregated object", Op::CreateAggregated, nullptr, &IID_IUnknown, 4, 0, S_OK, S_FALSE},
    {"objects keep the module", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"one object left", Op::Release, nullptr, nullptr, 3, 0, S_OK, S_FALSE},
    {"last object gone", Op::Release, nullptr, nullptr, 4, 0, S_OK, S_OK},
    {"class object for locking", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_FALSE},
    {"lock", Op::LockServer, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"the lock holds alone", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"class object to unlock", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_FALSE},
    {"unlock", Op::UnlockServer, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"a surplus unlock offsets the client reference", Op::UnlockServer, nullptr, nullptr, 0, 0, S_OK, S_OK},
    {"below zero without the client reference", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"its client reference evens the count", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_OK},
    {"back to zero", Op::LockServer, nullptr, nullptr, 0, 0, S_OK, S_FALSE},
    {"done", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_OK},
};

TEST_F(ClassObjectTest, LifetimeSteps) {
    IUnknown* slots[5] = {};
    Outer outer;
    for (const Step& step : Steps) {
        SCOPED_TRACE(step.what);
        void* result = reinterpret_cast<void*>(1);  // sentinel: failures must store null
        HRESULT hr = E_UNEXPECTED;
        auto* factory = reinterpret_cast<IClassFactory*>(slots[0]);
        switch (step.op) {
            case Op::GetClassObject: hr = Dll().getClassObject(*step.clsid, *step.iid, &result); break;
            case Op::Create: hr = factory->CreateInstance(nullptr, *step.iid, &result); break;
            case Op::CreateAggregated: hr = factory->CreateInstance(&outer, *step.iid, &result); break;
            case Op::Query: hr = slots[step.source]->QueryInterface(*step.iid, &result); break;
            case Op::Same: hr = slots[step.slot] == slots[step.source] ? S_OK : S_FALSE; break;
            case Op::Release:
                slots[step.slot]->Release();
                slots[step.slot] = nullptr;
                hr = S_OK;
                break;
            case Op::LockServer: hr = factory->LockServer(TRUE); break;
            case Op::UnlockServer: hr = factory->LockServer(FALSE); break;
        }
        EXPECT_EQ(step.result, hr);
        if (step.op == Op::GetClassObject || step.op == Op::Create || step.op == Op::CreateAggregated ||
            step.op == Op::Query) {
            if (SUCCEEDED(hr)) {
                slots[step.slot] = static_cast<IUnknown*>(result);
            } else {
                EXPECT_EQ(nullptr, result);
            }
        }
        EXPECT_EQ(step.canUnload, Dll().canUnloadNow());
    }
    EXPECT_EQ(1, outer.count);
}

TEST_F(ClassObjectTest, NullResultPointers) {
    EXPECT_EQ(E_POINTER, Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, nullptr));
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    EXPECT_EQ(E_POINTER, factory->QueryInterface(IID_IUnknown, nullptr));
    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IDispatch, nullptr));
    ComRef<IQuorvel> object;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IQuorvel, object.PutVoid()));
    EXPECT_EQ(E_POINTER, object->QueryInterface(IID_IUnknown, nullptr));
    Outer outer;
    ComRef<IUnknown> own;
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, own.PutVoid()));
    EXPECT_EQ(E_POINTER, own->QueryInterface(IID_IQuorvel, nullptr));
}

TEST_F(ClassObjectTest, PlainObjectIdentities) {
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    ComRef<IDispatch> dispatch;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDispatch, dispatch.PutVoid()));
    IUnknown* identity = dispatch.Get();

    static const IID* const SamePointer[] = {&IID_IUnknown, &IID_IQuorvel, &IID_IDispatch};
    for (const IID* iid : SamePointer) {
        ComRef<IUnknown> other;
        ASSERT_EQ(S_OK, dispatch->QueryInterface(*iid, other.PutVoid()));
        EXPECT_EQ(identity, other.Get());
    }
    ComRef<ISupportErrorInfo> errorInfo;
    ASSERT_EQ(S_OK, dispatch->QueryInterface(IID_ISupportErrorInfo, errorInfo.PutVoid()));
    EXPECT_NE(static_cast<void*>(identity), static_cast<void*>(errorInfo.Get()));
    ComRef<IUnknown> back;
    ASSERT_EQ(S_OK, errorInfo->QueryInterface(IID_IUnknown, back.PutVoid()));
    EXPECT_EQ(identity, back.Get());
    EXPECT_EQ(S_OK, errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel));
    EXPECT_EQ(S_FALSE, errorInfo->InterfaceSupportsErrorInfo(IID_IDispatch));

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, dispatch->QueryInterface(Anything, &none));
    EXPECT_EQ(nullptr, none);

    // One count behind both pointers: dispatch, errorInfo, back and this AddRef.
    EXPECT_EQ(4u, errorInfo->AddRef());
    EXPECT_EQ(3u, dispatch->Release());
}

TEST_F(ClassObjectTest, AggregateForwardsToTheOuterObject) {
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    Outer outer;
    ComRef<IUnknown> own;
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, own.PutVoid()));
    outer.inner = own.Get();
    EXPECT_NE(static_cast<IUnknown*>(&outer), own.Get());

    // The own IUnknown answers IUnknown with itself and counts on its own.
    ComRef<IUnknown> ownAgain;
    ASSERT_EQ(S_OK, own->QueryInterface(IID_IUnknown, ownAgain.PutVoid()));
    EXPECT_EQ(own.Get(), ownAgain.Get());
    EXPECT_EQ(1, outer.count);
    ownAgain.Reset();

    // Interfaces found through it count on the outer object, as do their own IUnknown members.
    ComRef<IQuorvel> quorvel;
    ASSERT_EQ(S_OK, own->QueryInterface(IID_IQuorvel, quorvel.PutVoid()));
    EXPECT_EQ(2, outer.count);
    EXPECT_EQ(3u, quorvel->AddRef());
    EXPECT_EQ(2u, quorvel->Release());
    EXPECT_EQ(2u, own->AddRef());  // the aggregate's own count: `own` and this one
    EXPECT_EQ(1u, own->Release());

    ComRef<IUnknown> controlling;
    ASSERT_EQ(S_OK, quorvel->QueryInterface(IID_IUnknown, controlling.PutVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), controlling.Get());
    controlling.Reset();

    ComRef<ISupportErrorInfo> errorInfo;
    ASSERT_EQ(S_OK, quorvel->QueryInterface(IID_ISupportErrorInfo, errorInfo.PutVoid()));
    EXPECT_EQ(3, outer.count);
    ASSERT_EQ(S_OK, errorInfo->QueryInterface(IID_IUnknown, controlling.PutVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), controlling.Get());
    controlling.Reset();
    EXPECT_EQ(S_OK, errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel));

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, own->QueryInterface(Anything, &none));
    EXPECT_EQ(nullptr, none);
    errorInfo.Reset();
    quorvel.Reset();
    EXPECT_EQ(1, outer.count);

    // The inner object works like a plain one.
    ComRef<IQuorvel> calls;
    ASSERT_EQ(S_OK, own->QueryInterface(IID_IQuorvel, calls.PutVoid()));
    BSTR version = nullptr;
    EXPECT_EQ(S_OK, calls->get_Version(&version));
    EXPECT_EQ("6.0.1.2", Narrow(version));
    SysFreeString(version);
    calls.Reset();

    EXPECT_EQ(S_FALSE, Dll().canUnloadNow());
    outer.inner = nullptr;
    own.Reset();
    factory.Reset();
    EXPECT_EQ(S_OK, Dll().canUnloadNow());
}

// Threads that ask for the class object at once, before anyone made it: each round loads a fresh copy
// of the DLL (a module under another name has statics of its own), and every thread gets one and the
// same class object.
TEST_F(ClassObjectTest, ConcurrentFirstRequestsShareOneClassObject) {
    constexpr int Threads = 8;
    constexpr int Rounds = 20;
    wchar_t folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
    const std::wstring copy = std::wstring(folder) + L"kalvor60_first_request.dll";
    ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), FALSE));
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const DllExports fresh = LoadDll(copy.c_str());
        ASSERT_NE(nullptr, fresh.getClassObject);

        std::atomic<int> ready{0};
        std::vector<ComRef<IClassFactory>> factories(Threads);
        std::vector<HRESULT> results(Threads, E_UNEXPECTED);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready < Threads)
                    std::this_thread::yield();
                results[t] = fresh.getClassObject(CLSID_Quorvel, IID_IClassFactory, factories[t].PutVoid());
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < Threads; ++t) {
            EXPECT_EQ(S_OK, results[t]) << "thread " << t;
            EXPECT_EQ(factories[0].Get(), factories[t].Get()) << "thread " << t;
        }
        factories.clear();
        EXPECT_EQ(S_OK, fresh.canUnloadNow());
        FreeLibrary(fresh.module);
    }
    EXPECT_TRUE(DeleteFileW(copy.c_str()));
}

}  // namespace
