#include "object/own_module.h"

HMODULE OwnModule() {
    HMODULE module = nullptr;
    // Any address inside this image names it; no reference is taken, the image outlives the object.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &module);
    return module;
}
