// A client in the multithreaded apartment, which reaches the Apartment object through the type-library
// marshaler: its QueryInterface needs the interface keys and the registered library. Prints the year of
// a value and exits 0, or exits with the HRESULT of the step that failed.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/support/variant_args.h"

#include <windows.h>

#include <cstdio>

int main() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    HRESULT hr = S_OK;
    short year = 0;
    {
        ComRef<IUnknown> object;
        ComRef<IQuorvel2> quorvel;
        hr = CoCreateInstance(CLSID_Quorvel, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.PutVoid());
        if (SUCCEEDED(hr)) hr = object->QueryInterface(IID_IQuorvel2, quorvel.PutVoid());
        if (SUCCEEDED(hr)) hr = quorvel->put_Value(DateArg(45429.0));
        if (SUCCEEDED(hr)) hr = quorvel->get_Year(&year);
    }
    CoUninitialize();
    if (FAILED(hr)) {
        std::printf("failed 0x%08lx\n", static_cast<unsigned long>(hr));
        return static_cast<int>(hr);
    }
    std::printf("year %d\n", year);
    return 0;
}
