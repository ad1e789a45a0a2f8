#pragma once

#include "data/Recordset.h"

#include <QString>
#include <optional>
#include <vector>

// How the two copies of an account set compare, account by account: the one comparison behind
// the blue marking, the review of the pending changes and the changes-only view. An account
// differs when the other copy lacks its code or holds it with other switches (XZTMP, XSTMP);
// without the other copy every account differs.
//
// The copies are read through the rows given (any view; the frame keeps clones without a filter),
// which must have the fields vc_code, VC_Name, vc_parent, XZTMP and XSTMP (EDatabaseError naming a
// missing one). Lookups go through the recordsets' indexes.
class CopyComparison {
public:
    struct Switches {
        bool available = false; // "可用头寸"
        bool shown = false;     // "显示"
        friend bool operator==(const Switches&, const Switches&) = default;
    };
    enum class Kind { Added, Removed, Changed };
    struct Difference {
        QString code;
        QString name;
        Kind kind = Kind::Changed;
        std::optional<Switches> verified; // none: the verified copy lacks the account
        std::optional<Switches> unverified;
    };

    // Either copy may be missing (not loaded).
    CopyComparison(const Recordset* verified, const Recordset* unverified);

    // Whether the account with the code and working switches, read from one copy, differs from
    // `other`.
    static bool differs(const Recordset* other, const Variant& code, const Variant& available,
                        const Variant& shown);

    // Every account that differs, in code order: added (only in the unverified copy), removed
    // (only in the verified one) or changed (other switches), with its name from the unverified
    // copy when it has one.
    std::vector<Difference> differences() const;

    // The codes of one copy's accounts that differ from the other copy, in the copy's row order.
    static std::vector<QString> differingCodes(const Recordset& copy, const Recordset* other);

private:
    const Recordset* m_verified;
    const Recordset* m_unverified;
};
