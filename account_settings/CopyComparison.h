#pragma once

#include "data/Recordset.h"

#include <QString>
#include <optional>
#include <vector>

// How the two copies of an account set compare, account by account: the one comparison behind
// the blue marking, the count of differing accounts, the review of the pending changes and the
// changes-only view. An account differs when one copy lacks its code or the copies hold it with
// other working switches (XZTMP, XSTMP; NULL reads as off); without the other copy every account
// differs.
//
// The copies are read through the rows given (any view; the frame keeps clones without a filter),
// which must have the fields vc_code, VC_Name, XZTMP and XSTMP (EDatabaseError naming a missing
// one); their cursors stay where they are.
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

    // The comparison: an account as two copies hold it (none where a copy lacks it).
    static bool differ(const std::optional<Switches>& one, const std::optional<Switches>& other)
    {
        return !one || !other || *one != *other;
    }
    // The account of the code with these working switches, read from one copy, against `other`,
    // where it is found by its code through the recordset's index.
    static bool differs(const Recordset* other, const Variant& code, const Variant& available,
                        const Variant& shown);

    // Every account that differs, in code order: added (only in the unverified copy), removed
    // (only in the verified one) or changed, named as the unverified copy names it when it holds
    // it. One pass over each copy, finding the verified accounts through that copy's code index.
    std::vector<Difference> differences() const;

    // The codes of the differences that one copy holds, in the order given: the changed accounts
    // and the removed (verified copy) or the added ones (unverified copy).
    static std::vector<QString> codesHeldBy(const std::vector<Difference>& differences, bool verifiedCopy);

private:
    const Recordset* m_verified;
    const Recordset* m_unverified;
};
