// An in-memory registry with Win32's rules (names without regard to case, a created key that exists is
// opened, read-only keys, handles of deleted keys go dead) that can fail on demand.
#pragma once

#include "server/registry_script.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kalvor::testing {

// Text with non-ASCII characters written as \uXXXX, as Dump lists it.
std::string Printable(std::u16string_view text);

class MemoryRegistry : public Registry {
public:
    MemoryRegistry();

    int32_t OpenRoot(std::u16string_view name, Key* key) override;
    int32_t OpenKey(Key parent, std::u16string_view name, Access access, Key* key) override;
    int32_t CreateKey(Key parent, std::u16string_view name, Key* key) override;
    void CloseKey(Key key) override;
    int32_t SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) override;
    int32_t DeleteValue(Key key, std::u16string_view valueName) override;
    int32_t DeleteTree(Key parent, std::u16string_view name) override;
    int32_t DeleteLeafKey(Key parent, std::u16string_view name) override;

    // Paths are backslash-separated and start with the root, e.g. u"HKCR\\CLSID".
    void AddKey(std::u16string_view path);
    void AddValue(std::u16string_view path, std::u16string_view valueName, std::u16string_view text);
    void MakeReadOnly(std::u16string_view path);

    // One line per key ("path") and per value ("path [name] = text", "path @ = text" for the default),
    // sorted by path; non-ASCII characters appear as \uXXXX.
    std::string Dump() const;
    size_t OpenHandleCount() const { return handles_.size(); }

    // The CreateKey call with this 1-based number fails with ERROR_ACCESS_DENIED; 0 never.
    int failingCreate = 0;
    // The CreateKey call with this 1-based number throws std::bad_alloc, as the Win32 registry's
    // name copies can when memory runs out; 0 never.
    int throwingCreate = 0;
    // Every SetStringValue call fails with ERROR_ACCESS_DENIED.
    bool failValueWrites = false;
    int createCalls = 0;

private:
    struct Node {
        std::u16string name;
        std::optional<std::u16string> defaultValue;
        std::map<std::u16string, std::pair<std::u16string, std::u16string>> values;  // folded -> name, text
        std::map<std::u16string, std::shared_ptr<Node>> children;                    // folded name -> key
        bool readOnly = false;
        bool deleted = false;
    };
    struct Handle {
        std::shared_ptr<Node> node;
        bool writable;
    };

    std::shared_ptr<Node> Find(std::u16string_view path, bool create);
    Node* Live(Key key, bool forWriting, int32_t* error);
    Key NewHandle(std::shared_ptr<Node> node, bool writable);
    static void Dump(const Node& node, const std::string& path, std::string* out);

    std::map<std::u16string, std::shared_ptr<Node>> roots_;
    std::map<Key, Handle> handles_;
    Key nextHandle_ = 1000;
};

}  // namespace kalvor::testing
