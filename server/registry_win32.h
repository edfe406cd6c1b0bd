// The Win32 registry behind the registry-script interpreter (wide-character API).
#pragma once

#include <windows.h>

#include "server/registry_script.h"

namespace kalvor {

// The script's HKCR stands for `classesRoot`, so the same script can register machine-wide or per user.
class Win32Registry final : public Registry {
public:
    explicit Win32Registry(HKEY classesRoot) : classesRoot_(classesRoot) {}

    int32_t OpenRoot(std::u16string_view name, Key* key) override;
    int32_t OpenKey(Key parent, std::u16string_view name, Access access, Key* key) override;
    int32_t CreateKey(Key parent, std::u16string_view name, Key* key) override;
    void CloseKey(Key key) override;
    int32_t SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) override;
    int32_t DeleteValue(Key key, std::u16string_view valueName) override;
    int32_t DeleteTree(Key parent, std::u16string_view name) override;
    int32_t DeleteLeafKey(Key parent, std::u16string_view name) override;

private:
    HKEY classesRoot_;
};

}  // namespace kalvor
