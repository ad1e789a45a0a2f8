#include "account_settings/CopyComparison.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct SwitchFields {
    explicit SwitchFields(const Recordset& rows)
        : code(rows.requireField(u"vc_code")), available(rows.requireField(u"XZTMP")),
          shown(rows.requireField(u"XSTMP"))
    {
    }
    int code;
    int available;
    int shown;
};

bool flagAt(const Recordset& rows, int position, int field)
{
    const Variant value = rows.valueAt(position, field);
    return !value.isNull() && value.toBool();
}

CopyComparison::Switches switchesAt(const Recordset& rows, const SwitchFields& fields, int position)
{
    return {flagAt(rows, position, fields.available), flagAt(rows, position, fields.shown)};
}

// The comparison itself; `fields` are those of `other`.
bool differsIn(const Recordset& other, const SwitchFields& fields, const Variant& code, const Variant& available,
               const Variant& shown)
{
    return other.find({fields.code, fields.available, fields.shown}, {code, available, shown}, {}) == 0;
}

} // namespace

CopyComparison::CopyComparison(const Recordset* verified, const Recordset* unverified)
    : m_verified(verified), m_unverified(unverified)
{
}

bool CopyComparison::differs(const Recordset* other, const Variant& code, const Variant& available,
                             const Variant& shown)
{
    return other == nullptr || differsIn(*other, SwitchFields(*other), code, available, shown);
}

std::vector<QString> CopyComparison::differingCodes(const Recordset& copy, const Recordset* other)
{
    const SwitchFields fields(copy);
    const std::optional<SwitchFields> otherFields =
        other != nullptr ? std::optional<SwitchFields>(*other) : std::nullopt;
    std::vector<QString> codes;
    const int count = copy.recordCount();
    for (int position = 1; position <= count; ++position) {
        const Variant code = copy.valueAt(position, fields.code);
        if (!otherFields || differsIn(*other, *otherFields, code, copy.valueAt(position, fields.available),
                                      copy.valueAt(position, fields.shown)))
            codes.push_back(code.toString());
    }
    return codes;
}

std::vector<CopyComparison::Difference> CopyComparison::differences() const
{
    std::vector<Difference> found;
    // The account as one copy holds it: its switches, and its name when asked for.
    auto lookUp = [](const Recordset* copy, const QString& code, QString* name) -> std::optional<Switches> {
        if (copy == nullptr)
            return std::nullopt;
        const SwitchFields fields(*copy);
        const int position = copy->find({fields.code}, {code}, {});
        if (position == 0)
            return std::nullopt;
        if (name != nullptr)
            *name = copy->valueAt(position, copy->requireField(u"VC_Name")).toString();
        return switchesAt(*copy, fields, position);
    };
    if (m_unverified != nullptr) {
        for (const QString& code : differingCodes(*m_unverified, m_verified)) {
            Difference difference{code, QString(), Kind::Changed, std::nullopt, std::nullopt};
            difference.unverified = lookUp(m_unverified, code, &difference.name);
            difference.verified = lookUp(m_verified, code, nullptr);
            difference.kind = difference.verified ? Kind::Changed : Kind::Added;
            found.push_back(std::move(difference));
        }
    }
    if (m_verified != nullptr) {
        for (const QString& code : differingCodes(*m_verified, m_unverified)) {
            Difference difference{code, QString(), Kind::Removed, std::nullopt, std::nullopt};
            if (lookUp(m_unverified, code, nullptr))
                continue; // a change, listed from the unverified copy
            difference.verified = lookUp(m_verified, code, &difference.name);
            found.push_back(std::move(difference));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Difference& a, const Difference& b) { return a.code < b.code; });
    return found;
}
