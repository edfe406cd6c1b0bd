// The member names of a description, read the plain way, and the same names in other letter cases.
#pragma once

#include "com/owners.h"

#include <windows.h>
#include <oleauto.h>

#include <cwctype>
#include <string>
#include <vector>

// Every function's name in the description's order; a get and a put accessor each give their name.
inline std::vector<std::wstring> FunctionNames(ITypeInfo* info) {
    std::vector<std::wstring> names;
    TypeAttrRef attributes;
    if (FAILED(attributes.Fetch(info))) return names;
    for (UINT index = 0; index < attributes->cFuncs; ++index) {
        FuncDescRef function;
        if (FAILED(function.Fetch(info, index))) continue;
        Bstr name;
        info->GetDocumentation(function->memid, name.Put(), nullptr, nullptr, nullptr);
        names.push_back(name ? name.Get() : L"");
    }
    return names;
}

// The name as declared, upper-cased and lower-cased.
inline std::vector<std::wstring> CaseForms(const std::wstring& name) {
    std::vector<std::wstring> forms{name, name, name};
    for (size_t i = 0; i < name.size(); ++i) {
        forms[1][i] = static_cast<wchar_t>(std::towupper(name[i]));
        forms[2][i] = static_cast<wchar_t>(std::towlower(name[i]));
    }
    return forms;
}
