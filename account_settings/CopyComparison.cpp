/*
 * Compares two copies of an account set by account code and by two switches. The constructor only
 * keeps the pointers, so both recordsets must outlive the object. For one account, differs looks
 * the code up in the other copy; differences walks the unverified rows, pairs them with verified
 * ones and then collects the verified rows left unpaired. The switch columns are read up front, so
 * that the walk indexes plain arrays.
 */
#include "account_settings/CopyComparison.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Resolves the field indexes once, so that loops over the rows need no lookup by name.
struct SwitchFields {
    explicit SwitchFields(const Recordset& rows)
        : code(rows.requireField(u"vc_code")), name(rows.requireField(u"VC_Name")),
          available(rows.requireField(u"XZTMP")), shown(rows.requireField(u"XSTMP"))
    {
    }
    int code;
    int name;
    int available;
    int shown;
};

bool flag(const Variant& value)
{
    // Null is tested first, so that an unset switch never reaches toBool.
    return !value.isNull() && value.toBool();
}

CopyComparison::Switches switchesAt(const Recordset& rows, const SwitchFields& fields, int position)
{
    return {flag(rows.valueAt(position, fields.available)), flag(rows.valueAt(position, fields.shown))};
}

// Per row of the view whether the switch is on, read field by field where it is stored as Booleans.
std::vector<std::uint8_t> switchFlags(const Recordset& rows, int field)
{
    // A column stored in another type goes through the loop below, where flag converts each value.
    if (storageKindOf(rows.fieldDef(field).type) == StorageKind::Boolean)
        return rows.trueFlags(field);
    std::vector<std::uint8_t> flags;
    for (int position = 1; position <= rows.recordCount(); ++position)
        flags.push_back(flag(rows.valueAt(position, field)) ? 1 : 0);
    return flags;
}

// A copy's switches, row by row from 0.
struct SwitchColumns {
    SwitchColumns(const Recordset& rows, const SwitchFields& fields)
        : available(switchFlags(rows, fields.available)), shown(switchFlags(rows, fields.shown))
    {
    }
    CopyComparison::Switches at(int position) const
    {
        // Positions count from 1 and the arrays from 0: position 1 reads element 0. Position 0,
        // find's answer for no match, must not come here.
        const auto row = std::size_t(position - 1);
        return {available[row] != 0, shown[row] != 0};
    }
    std::vector<std::uint8_t> available;
    std::vector<std::uint8_t> shown;
};

} // namespace

CopyComparison::CopyComparison(const Recordset* verified, const Recordset* unverified)
    : m_verified(verified), m_unverified(unverified)
{
}

bool CopyComparison::differs(const Recordset* other, const Variant& code, const Variant& available,
                             const Variant& shown)
{
    // Stays empty without the other copy or when the code is not found there, which differ takes
    // as a difference.
    std::optional<Switches> theirs;
    if (other != nullptr) {
        const SwitchFields fields(*other);
        if (const int position = other->find({fields.code}, {code}, {}); position != 0)
            theirs = switchesAt(*other, fields, position);
    }
    return differ(Switches{flag(available), flag(shown)}, theirs);
}

std::vector<CopyComparison::Difference> CopyComparison::differences() const
{
    std::vector<Difference> found;
    // The two copies mostly hold the same accounts in the same order: an account is looked for
    // at its own position first, else found by code through the verified copy's index. The
    // ones met, by position from 1, leave the removed ones. Codes are an account set's key.
    std::optional<SwitchFields> verifiedFields;
    std::optional<SwitchColumns> verifiedSwitches;
    std::vector<bool> met;
    if (m_verified != nullptr) {
        verifiedFields.emplace(*m_verified);
        verifiedSwitches.emplace(*m_verified, *verifiedFields);
        // One element more than there are rows, so that positions index it directly: 3 accounts
        // give elements 0 to 3, with 0 unused. Without a verified copy it stays empty and the loop
        // over the removed accounts does not run.
        met.assign(std::size_t(m_verified->recordCount()) + 1, false);
    }
    if (m_unverified != nullptr) {
        const SwitchFields fields(*m_unverified);
        const SwitchColumns switches(*m_unverified, fields);
        const int verifiedCount = m_verified != nullptr ? m_verified->recordCount() : 0;
        for (int position = 1; position <= m_unverified->recordCount(); ++position) {
            const Variant code = m_unverified->valueAt(position, fields.code);
            std::optional<Switches> verified;
            if (verifiedFields) {
                // The bound is tested first because the unverified copy can be longer: with 5
                // verified rows, position 6 goes straight to find.
                const bool samePosition =
                    position <= verifiedCount && m_verified->valueAt(position, verifiedFields->code) == code;
                const int match =
                    samePosition ? position : m_verified->find({verifiedFields->code}, {code}, {});
                // A verified row is paired once; a later unverified row that leads to the same one
                // stays unpaired and is reported as Added.
                if (match != 0 && !met[std::size_t(match)]) {
                    verified = verifiedSwitches->at(match);
                    met[std::size_t(match)] = true;
                }
            }
            const Switches unverified = switches.at(position);
            if (differ(verified, unverified))
                found.push_back({code.toString(), m_unverified->valueAt(position, fields.name).toString(),
                                 verified ? Kind::Changed : Kind::Added, verified, unverified});
        }
    }
    for (std::size_t position = 1; position < met.size(); ++position) {
        if (!met[position])
            found.push_back({m_verified->valueAt(int(position), verifiedFields->code).toString(),
                             m_verified->valueAt(int(position), verifiedFields->name).toString(),
                             Kind::Removed, verifiedSwitches->at(int(position)), std::nullopt});
    }
    // The removed accounts were appended after the others, so one sort merges them in. Codes
    // compare as text: 10 comes before 9.
    std::sort(found.begin(), found.end(),
              [](const Difference& a, const Difference& b) { return a.code < b.code; });
    return found;
}

std::vector<QString> CopyComparison::codesHeldBy(const std::vector<Difference>& differences,
                                                 bool verifiedCopy)
{
    std::vector<QString> codes;
    const Kind ownOnly = verifiedCopy ? Kind::Removed : Kind::Added;
    for (const Difference& difference : differences) {
        if (difference.kind == Kind::Changed || difference.kind == ownOnly)
            codes.push_back(difference.code);
    }
    return codes;
}
