/*
 * Keeps a tree of registry keys in memory and hands out handles to it. Operations that act on an
 * open key first pass its handle through Live, which yields the node or an error code. Opening or
 * creating a key adds an entry to handles_ that shares ownership of the node with the tree, so a
 * deleted node lasts until its handles are closed and can still be reported as deleted. The
 * path-based setup helpers go through Find instead and bypass handles, access checks and forced
 * failures. Dump renders the whole tree as text for comparison.
 */
#include "tests/server/memory_registry.h"

#include <cstdio>
#include <new>
#include <utility>

namespace kalvor::testing {
namespace {

// Win32 error numbers, returned as the results of the operations below; 0 means success.
constexpr int32_t ErrorFileNotFound = 2;
constexpr int32_t ErrorAccessDenied = 5;
constexpr int32_t ErrorInvalidHandle = 6;
constexpr int32_t ErrorKeyDeleted = 1018;

// Folded names are the map keys, so every lookup must fold too. Only ASCII letters change: "CLSID"
// becomes "clsid", while u'É' stays distinct from u'é'.
std::u16string Fold(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return folded;
}

}  // namespace

std::string Printable(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

MemoryRegistry::MemoryRegistry() {
    for (std::u16string_view root : {u"HKCR", u"HKCU"}) {
        auto node = std::make_shared<Node>();
        node->name = root;
        roots_[Fold(root)] = node;
    }
}

int32_t MemoryRegistry::OpenRoot(std::u16string_view name, Key* key) {
    const std::u16string folded = Fold(name);
    // A view into folded, which must therefore outlive the lookup. The long root names are mapped
    // to the short ones the constructor stored.
    std::u16string_view root = folded;
    if (root == u"hkey_classes_root") root = u"hkcr";
    if (root == u"hkey_current_user") root = u"hkcu";
    const auto found = roots_.find(std::u16string(root));
    if (found == roots_.end()) return ErrorFileNotFound;
    // Root handles stay valid for the registry's life and are never closed.
    *key = reinterpret_cast<Key>(found->second.get());
    return 0;
}

// Checks run in a fixed order: unknown handle, deleted key, then missing write access. Roots are
// matched by node address before handles_ is consulted, so they accept writes without a Handle
// entry. On failure the result is null and *error is set; on success *error is left untouched.
MemoryRegistry::Node* MemoryRegistry::Live(Key key, bool forWriting, int32_t* error) {
    for (const auto& [name, root] : roots_) {
        if (reinterpret_cast<Key>(root.get()) == key) return root.get();
    }
    const auto found = handles_.find(key);
    if (found == handles_.end()) {
        *error = ErrorInvalidHandle;
        return nullptr;
    }
    if (found->second.node->deleted) {
        *error = ErrorKeyDeleted;
        return nullptr;
    }
    if (forWriting && !found->second.writable) {
        *error = ErrorAccessDenied;
        return nullptr;
    }
    return found->second.node.get();
}

Registry::Key MemoryRegistry::NewHandle(std::shared_ptr<Node> node, bool writable) {
    const Key key = nextHandle_++;
    handles_[key] = {std::move(node), writable};
    return key;
}

int32_t MemoryRegistry::OpenKey(Key parent, std::u16string_view name, Access access, Key* key) {
    int32_t error = 0;
    // Read access to the parent is enough, even when the child is opened with full access.
    Node* node = Live(parent, false, &error);
    if (!node) return error;
    const auto child = node->children.find(Fold(name));
    if (child == node->children.end()) return ErrorFileNotFound;
    if (access == Access::Full && child->second->readOnly) return ErrorAccessDenied;
    *key = NewHandle(child->second, access == Access::Full);
    return 0;
}

int32_t MemoryRegistry::CreateKey(Key parent, std::u16string_view name, Key* key) {
    // Counted before any check, so calls with a bad parent handle also use up a number. The first
    // call makes this 1, which is why 0 in failingCreate or throwingCreate never matches.
    ++createCalls;
    int32_t error = 0;
    Node* node = Live(parent, true, &error);
    if (!node) return error;
    // Both forced failures come before the child is inserted, so a failing call leaves the tree
    // unchanged.
    if (createCalls == failingCreate) return ErrorAccessDenied;
    if (createCalls == throwingCreate) throw std::bad_alloc();
    // A reference to the map's slot: filling it in below attaches the new key to the tree. An
    // existing key keeps the spelling it was created with.
    std::shared_ptr<Node>& child = node->children[Fold(name)];
    if (!child) {
        child = std::make_shared<Node>();
        child->name = name;
    }
    // The handle would be writable, so an existing read-only key is refused rather than opened for
    // reading.
    if (child->readOnly) return ErrorAccessDenied;
    *key = NewHandle(child, true);
    return 0;
}

// Closing a root or an unknown handle erases nothing. Closing the last handle of a deleted key
// frees its node.
void MemoryRegistry::CloseKey(Key key) { handles_.erase(key); }

int32_t MemoryRegistry::SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) {
    int32_t error = 0;
    Node* node = Live(key, true, &error);
    if (!node) return error;
    if (failValueWrites) return ErrorAccessDenied;
    if (valueName.empty()) {
        // The default value is held apart from the named ones, and an empty text still counts as
        // set.
        node->defaultValue = std::u16string(text);
    } else {
        node->values[Fold(valueName)] = {std::u16string(valueName), std::u16string(text)};
    }
    return 0;
}

int32_t MemoryRegistry::DeleteValue(Key key, std::u16string_view valueName) {
    int32_t error = 0;
    Node* node = Live(key, true, &error);
    if (!node) return error;
    if (valueName.empty()) {
        if (!node->defaultValue) return ErrorFileNotFound;
        node->defaultValue.reset();
        return 0;
    }
    return node->values.erase(Fold(valueName)) ? 0 : ErrorFileNotFound;
}

int32_t MemoryRegistry::DeleteTree(Key parent, std::u16string_view name) {
    int32_t error = 0;
    Node* node = Live(parent, true, &error);
    if (!node) return error;
    const auto child = node->children.find(Fold(name));
    if (child == node->children.end()) return ErrorFileNotFound;
    // Open handles can keep any node of the subtree alive, so each one is marked, not just the
    // top. The lambda receives itself as a parameter in order to recurse.
    auto markDeleted = [](auto& self, Node& dead) -> void {
        dead.deleted = true;
        for (auto& [folded, grandchild] : dead.children)
            self(self, *grandchild);
    };
    markDeleted(markDeleted, *child->second);
    // Comes after the marking, because erasing may free the nodes.
    node->children.erase(child);
    return 0;
}

int32_t MemoryRegistry::DeleteLeafKey(Key parent, std::u16string_view name) {
    int32_t error = 0;
    Node* node = Live(parent, true, &error);
    if (!node) return error;
    const auto child = node->children.find(Fold(name));
    if (child == node->children.end()) return ErrorFileNotFound;
    // Subkeys block the deletion; values do not.
    if (!child->second->children.empty()) return ErrorAccessDenied;
    child->second->deleted = true;
    node->children.erase(child);
    return 0;
}

std::shared_ptr<MemoryRegistry::Node> MemoryRegistry::Find(std::u16string_view path, bool create) {
    const size_t rootEnd = path.find(u'\\');
    // An unknown root makes at() throw std::out_of_range. Long root names are not translated here
    // as they are in OpenRoot.
    std::shared_ptr<Node> node = roots_.at(Fold(path.substr(0, rootEnd)));
    for (size_t start = rootEnd; node && start != std::u16string_view::npos;) {
        const size_t end = path.find(u'\\', start + 1);
        // start is the backslash before the name. For HKCR\A\B the first pass has start 4 and end
        // 6, giving one character, "A"; the second has end npos and takes the rest, "B".
        const std::u16string_view name = path.substr(start + 1, end == path.npos ? path.npos : end - start - 1);
        std::shared_ptr<Node>& child = node->children[Fold(name)];
        if (!child && create) {
            child = std::make_shared<Node>();
            child->name = name;
        }
        node = child;
        start = end;
    }
    return node;
}

void MemoryRegistry::AddKey(std::u16string_view path) { Find(path, true); }

void MemoryRegistry::AddValue(std::u16string_view path, std::u16string_view valueName, std::u16string_view text) {
    Node& node = *Find(path, true);
    if (valueName.empty()) {
        node.defaultValue = std::u16string(text);
    } else {
        node.values[Fold(valueName)] = {std::u16string(valueName), std::u16string(text)};
    }
}

void MemoryRegistry::MakeReadOnly(std::u16string_view path) { Find(path, true)->readOnly = true; }

void MemoryRegistry::Dump(const Node& node, const std::string& path, std::string* out) {
    *out += path + "\n";
    if (node.defaultValue) *out += path + " @ = " + Printable(*node.defaultValue) + "\n";
    for (const auto& [folded, value] : node.values) {
        *out += path + " [" + Printable(value.first) + "] = " + Printable(value.second) + "\n";
    }
    // The map iterates by folded name, so the order does not depend on letter case, though the
    // original spelling is printed.
    for (const auto& [folded, child] : node.children)
        Dump(*child, path + "\\" + Printable(child->name), out);
}

std::string MemoryRegistry::Dump() const {
    std::string out;
    for (const auto& [folded, root] : roots_)
        Dump(*root, Printable(root->name), &out);
    return out;
}

}  // namespace kalvor::testing
