#include "server/registry_script.h"

#include <new>
#include <utility>

namespace kalvor {
namespace {

// Deeper nesting than any real script needs; the limit keeps the recursive parser's stack bounded.
constexpr int MaxDepth = 64;

constexpr char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

struct Token {
    std::u16string_view raw;  // as written, quotes included
    bool quoted = false;

    bool Is(std::u16string_view word) const { return !quoted && raw == word; }
    bool IsKeyword(std::u16string_view word) const { return !quoted && EqualsIgnoringCase(raw, word); }
};

class Parser {
public:
    Parser(std::u16string_view text, std::span<const ScriptReplacement> replacements)
        : text_(text), replacements_(replacements) {}

    std::optional<std::vector<ScriptRoot>> Parse() {
        std::vector<ScriptRoot> roots;
        while (Next()) {
            ScriptRoot root;
            if (!Literal(current_, &root.name) || !Next() || !current_.Is(u"{")) return std::nullopt;
            if (!Block(&root.entries, 1) || !ValuesOnlyInKeys(root.entries)) return std::nullopt;
            roots.push_back(std::move(root));
        }
        if (failed_) return std::nullopt;
        return roots;
    }

private:
    static bool IsSpace(char16_t c) { return c <= u' '; }

    // Reads the next token into current_; false at the end of the text or on an unterminated quote.
    bool Next() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size()) return false;
        const size_t start = pos_;
        if (text_[pos_] == u'\'') {
            // A quoted token ends at a single apostrophe; two in a row stand for one.
            for (++pos_;; pos_ += 2) {
                while (pos_ < text_.size() && text_[pos_] != u'\'')
                    ++pos_;
                if (pos_ == text_.size()) {
                    failed_ = true;
                    return false;
                }
                if (pos_ + 1 == text_.size() || text_[pos_ + 1] != u'\'') break;
            }
            ++pos_;
            current_ = {text_.substr(start, pos_ - start), true};
            return true;
        }
        while (pos_ < text_.size() && !IsSpace(text_[pos_]))
            ++pos_;
        current_ = {text_.substr(start, pos_ - start), false};
        return true;
    }

    // The text a name or string token stands for: quotes removed, replacements made.
    bool Literal(const Token& token, std::u16string* out) {
        if (token.Is(u"{") || token.Is(u"}") || token.Is(u"=")) return false;
        std::u16string_view body = token.quoted ? token.raw.substr(1, token.raw.size() - 2) : token.raw;
        out->clear();
        for (size_t i = 0; i < body.size(); ++i) {
            const char16_t c = body[i];
            if (token.quoted && c == u'\'') {
                ++i;  // the second of a doubled apostrophe
                out->push_back(c);
            } else if (c == u'%') {
                const size_t end = body.find(u'%', i + 1);
                if (end == std::u16string_view::npos) return false;
                const std::u16string_view name = body.substr(i + 1, end - i - 1);
                if (name.empty()) {
                    out->push_back(u'%');
                } else {
                    const ScriptReplacement* found = nullptr;
                    for (const ScriptReplacement& r : replacements_) {
                        if (EqualsIgnoringCase(r.name, name)) found = &r;
                    }
                    if (!found) return false;
                    out->append(found->value);
                }
                i = end;
            } else {
                out->push_back(c);
            }
        }
        return true;
    }

    // Reads "= s 'text'" after a name whose '=' is already current.
    bool StringValue(std::u16string* out) {
        if (!Next() || !current_.IsKeyword(u"s") || !Next() || !current_.quoted) return false;
        return Literal(current_, out);
    }

    // Reads the entries of a block whose '{' is current, up to and including its '}'.
    bool Block(std::vector<ScriptEntry>* entries, int depth) {
        if (depth > MaxDepth || !Next()) return false;
        while (!current_.Is(u"}")) {
            ScriptEntry entry;
            if (current_.IsKeyword(u"val")) {
                entry.isValue = true;
                std::u16string text;
                if (!Next() || !Literal(current_, &entry.name) || !Next() || !current_.Is(u"=") ||
                    !StringValue(&text)) {
                    return false;
                }
                entry.text = std::move(text);
                entries->push_back(std::move(entry));
                if (!Next()) return false;
                continue;
            }
            if (current_.IsKeyword(u"ForceRemove")) {
                entry.marker = KeyMarker::ForceRemove;
            } else if (current_.IsKeyword(u"NoRemove")) {
                entry.marker = KeyMarker::NoRemove;
            }
            if (entry.marker != KeyMarker::None && !Next()) return false;
            if (!Literal(current_, &entry.name) || !Next()) return false;
            if (current_.Is(u"=")) {
                std::u16string text;
                if (!StringValue(&text) || !Next()) return false;
                entry.text = std::move(text);
            }
            if (current_.Is(u"{")) {
                if (!Block(&entry.entries, depth + 1) || !Next()) return false;
            }
            entries->push_back(std::move(entry));
        }
        return true;
    }

    static bool ValuesOnlyInKeys(const std::vector<ScriptEntry>& rootEntries) {
        for (const ScriptEntry& entry : rootEntries) {
            if (entry.isValue) return false;
        }
        return true;
    }

    std::u16string_view text_;
    std::span<const ScriptReplacement> replacements_;
    size_t pos_ = 0;
    Token current_;
    bool failed_ = false;
};

class OpenedKey {
public:
    OpenedKey(Registry& registry, Registry::Key key) : registry_(registry), key_(key) {}
    ~OpenedKey() { registry_.CloseKey(key_); }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    Registry::Key get() const { return key_; }

private:
    Registry& registry_;
    Registry::Key key_;
};

// Keys that other classes and libraries share; a script never deletes them wholesale.
bool IsSharedKey(std::u16string_view name) {
    return EqualsIgnoringCase(name, u"CLSID") || EqualsIgnoringCase(name, u"TYPELIB");
}

ScriptResult RegisterEntries(Registry& registry, Registry::Key parent, const std::vector<ScriptEntry>& entries) {
    for (const ScriptEntry& entry : entries) {
        if (entry.isValue) {
            if (int32_t error = registry.SetStringValue(parent, entry.name, *entry.text)) {
                return ResultFromRegistryError(error);
            }
            continue;
        }
        if (entry.marker == KeyMarker::ForceRemove && !IsSharedKey(entry.name)) {
            registry.DeleteTree(parent, entry.name);  // absent is fine
        }
        Registry::Key handle{};
        if (registry.OpenKey(parent, entry.name, Registry::Access::Full, &handle) != 0 &&
            registry.OpenKey(parent, entry.name, Registry::Access::Read, &handle) != 0 &&
            registry.CreateKey(parent, entry.name, &handle) != 0) {
            return ScriptException;
        }
        const OpenedKey key(registry, handle);
        if (entry.text) {
            if (int32_t error = registry.SetStringValue(key.get(), u"", *entry.text)) {
                return ResultFromRegistryError(error);
            }
        }
        if (ScriptResult result = RegisterEntries(registry, key.get(), entry.entries)) return result;
    }
    return ScriptOk;
}

void UnregisterEntries(Registry& registry, Registry::Key parent, const std::vector<ScriptEntry>& entries) {
    for (const ScriptEntry& entry : entries) {
        if (entry.isValue) {
            registry.DeleteValue(parent, entry.name);
            continue;
        }
        Registry::Key handle{};
        if (registry.OpenKey(parent, entry.name, Registry::Access::Full, &handle) != 0) continue;
        {
            const OpenedKey key(registry, handle);
            UnregisterEntries(registry, key.get(), entry.entries);
        }
        // A key that still holds subkeys the script does not name belongs to someone else too.
        if (entry.marker != KeyMarker::NoRemove) registry.DeleteLeafKey(parent, entry.name);
    }
}

}  // namespace

std::optional<std::vector<ScriptRoot>> ParseRegistryScript(std::u16string_view text,
                                                           std::span<const ScriptReplacement> replacements) {
    return Parser(text, replacements).Parse();
}

ScriptResult RunRegistryScript(std::u16string_view text, std::span<const ScriptReplacement> replacements,
                               bool doRegister, Registry& registry) {
    // The DLL's registration exports call this: no exception may leave it.
    try {
        const std::optional<std::vector<ScriptRoot>> roots = ParseRegistryScript(text, replacements);
        if (!roots) return ScriptException;
        for (const ScriptRoot& root : *roots) {
            Registry::Key key{};
            if (registry.OpenRoot(root.name, &key) != 0) return ScriptException;
            if (!doRegister) {
                UnregisterEntries(registry, key, root.entries);
                continue;
            }
            ScriptResult result;
            try {
                result = RegisterEntries(registry, key, root.entries);
            } catch (const std::bad_alloc&) {
                result = ScriptOutOfMemory;  // a failure like any other: the block is rolled back too
            }
            if (result != ScriptOk) {
                UnregisterEntries(registry, key, root.entries);
                return result;
            }
        }
        return ScriptOk;
    } catch (const std::bad_alloc&) {
        return ScriptOutOfMemory;
    }
}

}  // namespace kalvor
