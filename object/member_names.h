// The member names of a dispatch interface, answered without the type information's search, which
// compares a name with every member in turn. Script engines ask for one name before each member access.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>

class CMemberNames {
public:
    // Null when the description cannot be read, or holds a name this table does not take: such a
    // description is left to its own search for every name.
    static std::unique_ptr<const CMemberNames> FromTypeInfo(ITypeInfo* info);

    // True with the DISPID of the first member of that name. False for anything the table does not hold,
    // which ITypeInfo::GetIDsOfNames then answers.
    bool Find(const OLECHAR* name, DISPID* id) const;

private:
    CMemberNames() = default;

    // Names are kept lower-cased. Only ASCII letters, digits and underscores are taken: for those,
    // ignoring case is the same in every locale, so the platform's search could answer no differently.
    static constexpr int MaxLength = 40;
    static constexpr uint32_t Slots = 256;  // a power of two, at most half of it filled
    struct Slot {
        uint8_t length = 0;  // 0 marks an empty slot
        char name[MaxLength];
        DISPID id;
    };

    struct Folded {
        char name[MaxLength];
        uint8_t length;
        uint32_t hash;
    };

    // Lower-cases a name; false when it is empty, too long, or has another character.
    static bool Fold(const OLECHAR* name, Folded& folded);
    // The slot that holds the name, or the empty one where it belongs.
    uint32_t Probe(const Folded& folded) const;
    bool Add(const OLECHAR* name, DISPID id);

    Slot slots_[Slots];
    uint32_t used_ = 0;
};
