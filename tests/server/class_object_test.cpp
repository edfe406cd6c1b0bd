// The class object and the lifetime of objects, driven through the DLL's exports as COM drives them.
// Each step checks its HRESULT and then what DllCanUnloadNow says: S_OK only when the lock count is 0.
#include "com/owners.h"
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
    // IUnknown is answered by the outer object itself, because a client must see one identity for
    // the whole aggregate; other requests go to the inner object's own IUnknown, and the
    // interfaces it finds then count here.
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
    // Borrowed: the test holds the reference and clears this before it lets the inner object go.
    IUnknown* inner = nullptr;
};

class ClassObjectTest : public ::testing::Test {
protected:
    // The lock count is one for the whole module, so a leftover from one test would shift the
    // results of the next.
    void SetUp() override {
        ASSERT_NE(Dll().getClassObject, nullptr);
        ASSERT_EQ(Dll().canUnloadNow(), S_OK) << "an earlier test left the module locked";
    }
    // The references in a test's local ComRefs are gone by now, as the body has ended.
    void TearDown() override { EXPECT_EQ(Dll().canUnloadNow(), S_OK); }

    static void GetFactory(ComRef<IClassFactory>& factory) {
        ASSERT_EQ(Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid()), S_OK);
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

// One row of the table: a call, its expected HRESULT, and what DllCanUnloadNow must say right
// after it. Operations that need no identifier leave it null; `slot` and `source` index the
// pointers that LifetimeSteps keeps.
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

// Rows build on one another, so none can be moved or dropped alone. Slot 0 holds the factory, 1 a
// second pointer to the class object, 3 the plain and 4 the aggregated object; 2 is the target of
// requests that must fail and stays null. From "class object for locking" on, the lock count goes
// 1, 2, 1, 2, 1, then 0 with the surplus unlock, -1 on the release, which also answers S_FALSE, 0
// with the new class object, 1 and 0.
static const Step Steps[] = {
    {"first class object", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 0, 0, S_OK, S_FALSE},
    {"second request", Op::GetClassObject, &CLSID_Quorvel, &IID_IClassFactory, 1, 0, S_OK, S_FALSE},
    {"one class object for both", Op::Same, nullptr, nullptr, 1, 0, S_OK, S_FALSE},
    {"the client keeps one reference", Op::Release, nullptr, nullptr, 1, 0, S_OK, S_FALSE},
    {"the last client reference unlocks", Op::Release, nullptr, nullptr, 0, 0, S_OK, S_OK},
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
    // Raw pointers, because each release is a step of its own that has to happen exactly where the
    // table puts it.
    IUnknown* slots[5] = {};
    Outer outer;
    for (const Step& step : Steps) {
        SCOPED_TRACE(step.what);
        void* result = reinterpret_cast<void*>(1);  // sentinel: failures must store null
        // No row expects this value, so an operation without a case would fail.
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
        EXPECT_EQ(hr, step.result);
        // Only these four write `result`. For the others it still holds the sentinel, which must
        // not reach a slot.
        if (step.op == Op::GetClassObject || step.op == Op::Create || step.op == Op::CreateAggregated ||
            step.op == Op::Query) {
            if (SUCCEEDED(hr)) {
                // Every COM interface begins with the three IUnknown methods, so a slot can
                // release or query whatever interface it holds.
                slots[step.slot] = static_cast<IUnknown*>(result);
            } else {
                EXPECT_EQ(result, nullptr);
            }
        }
        EXPECT_EQ(Dll().canUnloadNow(), step.canUnload);
    }
    // An aggregated object must not hold a reference on its outer object, or the two could keep
    // each other alive; the refused creations must not leave one either.
    EXPECT_EQ(outer.count, 1);
}

// A null out pointer gives E_POINTER from each entry, including the aggregate's own IUnknown,
// which answers apart from its other interfaces. TearDown then shows that the refused creation
// kept no lock.
TEST_F(ClassObjectTest, NullResultPointers) {
    EXPECT_EQ(Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, nullptr), E_POINTER);
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, nullptr), E_POINTER);
    ComRef<IQuorvel> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IQuorvel, object.PutVoid()), S_OK);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    Outer outer;
    // Declared after `outer`, so the inner object is released while its outer object still exists.
    ComRef<IUnknown> own;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, own.PutVoid()), S_OK);
    EXPECT_EQ(own->QueryInterface(IID_IQuorvel, nullptr), E_POINTER);
}

TEST_F(ClassObjectTest, PlainObjectIdentities) {
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    ComRef<IDispatch> dispatch;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, dispatch.PutVoid()), S_OK);
    IUnknown* identity = dispatch.Get();

    static const IID* const SamePointer[] = {&IID_IUnknown, &IID_IQuorvel, &IID_IQuorvel2, &IID_IQuorvel3,
                                             &IID_IDispatch};
    for (const IID* iid : SamePointer) {
        ComRef<IUnknown> other;
        ASSERT_EQ(dispatch->QueryInterface(*iid, other.PutVoid()), S_OK);
        EXPECT_EQ(other.Get(), identity);
    }
    ComRef<ISupportErrorInfo> errorInfo;
    ASSERT_EQ(dispatch.Query(errorInfo), S_OK);
    EXPECT_NE(static_cast<void*>(errorInfo.Get()), static_cast<void*>(identity));
    ComRef<IUnknown> back;
    ASSERT_EQ(errorInfo->QueryInterface(IID_IUnknown, back.PutVoid()), S_OK);
    EXPECT_EQ(back.Get(), identity);
    for (const IID* iid : {&IID_IQuorvel, &IID_IQuorvel2, &IID_IQuorvel3}) {
        EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(*iid), S_OK);
    }
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(dispatch->QueryInterface(Anything, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    // One count behind both pointers: dispatch, errorInfo, back and this AddRef.
    EXPECT_EQ(errorInfo->AddRef(), 4u);
    EXPECT_EQ(dispatch->Release(), 3u);
}

TEST_F(ClassObjectTest, AggregateForwardsToTheOuterObject) {
    ComRef<IClassFactory> factory;
    GetFactory(factory);
    Outer outer;
    ComRef<IUnknown> own;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, own.PutVoid()), S_OK);
    outer.inner = own.Get();
    EXPECT_NE(own.Get(), static_cast<IUnknown*>(&outer));

    // The own IUnknown answers IUnknown with itself and counts on its own.
    ComRef<IUnknown> ownAgain;
    ASSERT_EQ(own->QueryInterface(IID_IUnknown, ownAgain.PutVoid()), S_OK);
    EXPECT_EQ(ownAgain.Get(), own.Get());
    EXPECT_EQ(outer.count, 1);
    ownAgain.Reset();

    // Interfaces found through it count on the outer object, as do their own IUnknown members.
    ComRef<IQuorvel> quorvel;
    ASSERT_EQ(own.Query(quorvel), S_OK);
    EXPECT_EQ(outer.count, 2);
    EXPECT_EQ(quorvel->AddRef(), 3u);
    EXPECT_EQ(quorvel->Release(), 2u);
    EXPECT_EQ(own->AddRef(), 2u);  // the aggregate's own count: `own` and this one
    EXPECT_EQ(own->Release(), 1u);

    ComRef<IUnknown> controlling;
    ASSERT_EQ(quorvel->QueryInterface(IID_IUnknown, controlling.PutVoid()), S_OK);
    EXPECT_EQ(controlling.Get(), static_cast<IUnknown*>(&outer));
    controlling.Reset();

    ComRef<ISupportErrorInfo> errorInfo;
    ASSERT_EQ(quorvel.Query(errorInfo), S_OK);
    EXPECT_EQ(outer.count, 3);
    ASSERT_EQ(errorInfo->QueryInterface(IID_IUnknown, controlling.PutVoid()), S_OK);
    EXPECT_EQ(controlling.Get(), static_cast<IUnknown*>(&outer));
    controlling.Reset();
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel), S_OK);

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(own->QueryInterface(Anything, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    errorInfo.Reset();
    quorvel.Reset();
    EXPECT_EQ(outer.count, 1);

    // The inner object works like a plain one.
    ComRef<IQuorvel> calls;
    ASSERT_EQ(own.Query(calls), S_OK);
    Bstr version;
    EXPECT_EQ(calls->get_Version(version.Put()), S_OK);
    EXPECT_EQ(Narrow(version.Get()), "6.2.0.0");
    calls.Reset();

    EXPECT_EQ(Dll().canUnloadNow(), S_FALSE);
    outer.inner = nullptr;
    own.Reset();
    factory.Reset();
    EXPECT_EQ(Dll().canUnloadNow(), S_OK);
}

// Threads that ask for the class object at once, first thing after loading: each round loads a fresh copy
// of the DLL (a module under another name has statics of its own), and every thread gets one and the
// same class object.
TEST_F(ClassObjectTest, ConcurrentFirstRequestsShareOneClassObject) {
    constexpr int Threads = 8;
    constexpr int Rounds = 20;
    wchar_t folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring copy = std::wstring(folder) + L"kalvor60_first_request.dll";
    ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), FALSE));
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const DllExports fresh = LoadDll(copy.c_str());
        ASSERT_NE(fresh.getClassObject, nullptr);

        // A start line: each thread adds itself and spins until all eight are there, so that the
        // first requests overlap. Otherwise the first thread could be done before the last begins.
        std::atomic<int> ready{0};
        // Full size from the start, so each thread writes to its own elements without a lock and
        // nothing moves.
        std::vector<ComRef<IClassFactory>> factories(Threads);
        std::vector<HRESULT> results(Threads, E_UNEXPECTED);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            // `t` is captured by value, as the loop changes it while the thread runs; the rest
            // stays valid until the joins.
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
            EXPECT_EQ(results[t], S_OK) << "thread " << t;
            EXPECT_EQ(factories[t].Get(), factories[0].Get()) << "thread " << t;
        }
        // Must come before FreeLibrary, because releasing a factory runs code in the DLL.
        factories.clear();
        EXPECT_EQ(fresh.canUnloadNow(), S_OK);
        // Unloads the copy, so that the next round's load starts with new statics.
        FreeLibrary(fresh.module);
    }
    // Windows refuses to delete the file of a loaded DLL, so this also shows that the last round
    // unloaded it.
    EXPECT_TRUE(DeleteFileW(copy.c_str()));
}

}  // namespace
