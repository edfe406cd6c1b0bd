// The Win32 registry behind the registry-script interpreter (wide-character API).
#pragma once

#include "com/owners.h"
#include "server/registry_script.h"

#include <windows.h>

namespace kalvor {

// The script's HKCR is this process's HKEY_CLASSES_ROOT, which a redirect may point elsewhere.
class Win32Registry final : public Registry {
public:
    int32_t OpenRoot(std::u16string_view name, Key* key) override;
    int32_t OpenKey(Key parent, std::u16string_view name, Access access, Key* key) override;
    int32_t CreateKey(Key parent, std::u16string_view name, Key* key) override;
    void CloseKey(Key key) override;
    int32_t SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) override;
    int32_t DeleteValue(Key key, std::u16string_view valueName) override;
    int32_t DeleteTree(Key parent, std::u16string_view name) override;
    int32_t DeleteLeafKey(Key parent, std::u16string_view name) override;
};

}  // namespace kalvor
