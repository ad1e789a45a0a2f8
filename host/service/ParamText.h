#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

// Far beyond any real call (a few attributes of at most MaxNameLength characters each).
inline constexpr qsizetype MaxParamTextLength = 64 * 1024;

// The parameter text of a business call, parsed as XML: exactly one element named Param whose
// attributes carry the arguments (<Param FundID="3" vc_fhbz="0"/>). Attribute names match exactly,
// as the module writes them. Raises ParameterError for a text longer than MaxParamTextLength, text that
// is not well-formed XML, a root other than one Param element, or an attribute given twice.
class ParamText {
public:
    explicit ParamText(const QString& xml);

    std::optional<QString> value(const char* name) const;
    QString required(const char* name) const; // ParameterError naming the missing attribute

    // The account set: an integer (blanks around allowed); ParameterError otherwise.
    int fundId() const;
    // vc_fhbz: true for "1" (the verified copy), false for "0"; ParameterError otherwise.
    bool verifiedFlag() const;

private:
    std::vector<std::pair<QString, QString>> m_attributes;
};
