#include "account_settings/CopyComparison.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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
    return !value.isNull() && value.toBool();
}

CopyComparison::Switches switchesAt(const Recordset& rows, const SwitchFields& fields, int position)
{
    return {flag(rows.valueAt(position, fields.available)), flag(rows.valueAt(position, fields.shown))};
}

} // namespace

CopyComparison::CopyComparison(const Recordset* verified, const Recordset* unverified)
    : m_verified(verified), m_unverified(unverified)
{
}

bool CopyComparison::differs(const Recordset* other, const Variant& code, const Variant& available,
                             const Variant& shown)
{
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
    // The verified accounts not met in the unverified copy yet, by code: their positions.
    QHash<QString, int> unmatched;
    std::optional<SwitchFields> verifiedFields;
    if (m_verified != nullptr) {
        verifiedFields.emplace(*m_verified);
        unmatched.reserve(m_verified->recordCount());
        for (int position = 1; position <= m_verified->recordCount(); ++position)
            unmatched.insert(m_verified->valueAt(position, verifiedFields->code).toString(), position);
    }
    if (m_unverified != nullptr) {
        const SwitchFields fields(*m_unverified);
        for (int position = 1; position <= m_unverified->recordCount(); ++position) {
            QString code = m_unverified->valueAt(position, fields.code).toString();
            std::optional<Switches> verified;
            if (const auto match = unmatched.constFind(code); match != unmatched.cend()) {
                verified = switchesAt(*m_verified, *verifiedFields, *match);
                unmatched.erase(match);
            }
            const Switches unverified = switchesAt(*m_unverified, fields, position);
            if (differ(verified, unverified))
                found.push_back({std::move(code), m_unverified->valueAt(position, fields.name).toString(),
                                 verified ? Kind::Changed : Kind::Added, verified, unverified});
        }
    }
    for (auto it = unmatched.cbegin(); it != unmatched.cend(); ++it)
        found.push_back({it.key(), m_verified->valueAt(it.value(), verifiedFields->name).toString(),
                         Kind::Removed, switchesAt(*m_verified, *verifiedFields, it.value()), std::nullopt});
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
