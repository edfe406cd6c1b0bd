#include "object/member_names.h"

#include "com/owners.h"

#include <cstring>
#include <new>

bool CMemberNames::Fold(const OLECHAR* name, Folded& folded) {
    if (!name) return false;
    // A shift-and-add hash: one cheap step per character, where a multiply would chain its latency.
    uint32_t hash = 5381;
    int n = 0;
    for (; name[n]; ++n) {
        // Tested before the write, so a name of exactly 40 characters fits and a 41st is refused.
        // No terminator is stored; the length replaces it.
        if (n == MaxLength) return false;
        OLECHAR c = name[n];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<OLECHAR>(c - L'A' + L'a');
        } else if (!((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_')) {
            return false;
        }
        folded.name[n] = static_cast<char>(c);
        hash = (hash << 5) + hash + static_cast<uint32_t>(c);
    }
    // A stored length of 0 would read as an empty slot.
    if (n == 0) return false;
    folded.length = static_cast<uint8_t>(n);
    // Probe starts from the low 8 bits alone, so higher ones are mixed in: "a" hashes to 0x2B606,
    // and 0x06 ^ 0xB6 ^ 0x02 gives slot 0xB2.
    folded.hash = hash ^ hash >> 8 ^ hash >> 16;
    return true;
}

uint32_t CMemberNames::Probe(const Folded& folded) const {
    // Ends: at most half of the slots are filled.
    for (uint32_t i = folded.hash;; ++i) {
        const Slot& slot = slots_[i & (Slots - 1)];
        if (slot.length == 0 || (slot.length == folded.length && std::memcmp(slot.name, folded.name, slot.length) == 0))
            return i & (Slots - 1);
    }
}

bool CMemberNames::Add(const OLECHAR* name, DISPID id) {
    Folded folded;
    if (!Fold(name, folded)) return false;
    Slot& slot = slots_[Probe(folded)];
    // A property's get and put accessors share their name; the first member keeps it, as in the
    // description's own search, which stops at the first match.
    if (slot.length != 0) return true;
    // Reached only by a new name, so a repeated one still succeeds with 128 entries. The half left
    // empty is what ends Probe's loop for an absent name.
    if (used_ == Slots / 2) return false;
    slot.length = folded.length;
    std::memcpy(slot.name, folded.name, folded.length);
    slot.id = id;
    ++used_;
    return true;
}

std::unique_ptr<const CMemberNames> CMemberNames::FromTypeInfo(ITypeInfo* info) {
    TypeAttrRef attributes;
    if (FAILED(attributes.Fetch(info))) return nullptr;

    std::unique_ptr<CMemberNames> names(new (std::nothrow) CMemberNames);
    if (!names) return nullptr;
    for (UINT index = 0; index < attributes->cFuncs; ++index) {
        FuncDescRef function;
        if (FAILED(function.Fetch(info, index))) return nullptr;
        Bstr name;
        const HRESULT hr = info->GetDocumentation(function->memid, name.Put(), nullptr, nullptr, nullptr);
        if (FAILED(hr) || !names->Add(name.Get(), function->memid)) return nullptr;
    }
    return names;
}

bool CMemberNames::Find(const OLECHAR* name, DISPID* id) const {
    Folded folded;
    if (!Fold(name, folded)) return false;
    const Slot& slot = slots_[Probe(folded)];
    if (slot.length == 0) return false;
    *id = slot.id;
    return true;
}
