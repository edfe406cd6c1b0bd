// The registry-script interpreter: parses the text of a REGISTRY resource and writes or removes the
// keys it names through an abstract registry, so the same code runs against Win32 and an in-memory tree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

// Results have the values of the HRESULTs they stand for.
using ScriptResult = int32_t;
inline constexpr ScriptResult ScriptOk = 0;
inline constexpr ScriptResult ScriptException = static_cast<int32_t>(0x80020009u);    // DISP_E_EXCEPTION
inline constexpr ScriptResult ScriptOutOfMemory = static_cast<int32_t>(0x8007000Eu);  // E_OUTOFMEMORY

// Win32 error code (0 is success) as a failure HRESULT of facility Win32.
constexpr ScriptResult ResultFromRegistryError(int32_t error) {
    return error <= 0 ? error : static_cast<int32_t>((static_cast<uint32_t>(error) & 0xFFFFu) | 0x80070000u);
}

// A registry as the interpreter sees it. Every call answers a Win32 error code, 0 for success.
class Registry {
public:
    using Key = uintptr_t;
    enum class Access { Full, Read };

    virtual ~Registry() = default;
    // A root such as "HKCR"; root keys belong to the registry and are never closed by the caller.
    virtual int32_t OpenRoot(std::u16string_view name, Key* key) = 0;
    virtual int32_t OpenKey(Key parent, std::u16string_view name, Access access, Key* key) = 0;
    virtual int32_t CreateKey(Key parent, std::u16string_view name, Key* key) = 0;
    virtual void CloseKey(Key key) = 0;
    // An empty value name is the key's default value.
    virtual int32_t SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) = 0;
    virtual int32_t DeleteValue(Key key, std::u16string_view valueName) = 0;
    // Deletes the key with all its subkeys and values.
    virtual int32_t DeleteTree(Key parent, std::u16string_view name) = 0;
    // Deletes the key only when it has no subkeys.
    virtual int32_t DeleteLeafKey(Key parent, std::u16string_view name) = 0;
};

enum class KeyMarker { None, ForceRemove, NoRemove };

// One line of a block: a key (with its optional default value and block) or a named value.
struct ScriptEntry {
    bool isValue = false;
    KeyMarker marker = KeyMarker::None;
    std::u16string name;
    std::optional<std::u16string> text;  // the value of a val line, or the key's default value
    std::vector<ScriptEntry> entries;    // the key's block
};

struct ScriptRoot {
    std::u16string name;
    std::vector<ScriptEntry> entries;
};

// %Name% in the script stands for `value`; the name is matched without regard to letter case.
struct ScriptReplacement {
    std::u16string_view name;
    std::u16string_view value;
};

// Replacements are made inside each parsed token, so no character of a replacement can change the
// script's structure. Answers nothing for text that does not parse or names an unknown replacement.
std::optional<std::vector<ScriptRoot>> ParseRegistryScript(std::u16string_view text,
                                                           std::span<const ScriptReplacement> replacements);

// Runs the script in register or unregister mode. A register step that fails unregisters its root
// block again and answers the failure; text that does not parse and keys that can be neither opened
// nor created answer ScriptException. Nothing is thrown: running out of memory answers ScriptOutOfMemory.
ScriptResult RunRegistryScript(std::u16string_view text, std::span<const ScriptReplacement> replacements,
                               bool doRegister, Registry& registry);

}  // namespace kalvor
