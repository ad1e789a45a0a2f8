#pragma once

#include "data/Recordset.h"

#include <QString>
#include <vector>

// What the cash-position report takes from one copy of an account set's settings: the accounts
// it counts in the available cash position ("可用头寸", XZTMP on) and the accounts it shows
// ("显示", XSTMP on). An account is taken exactly when its own switch is on, whatever its parent's
// or its children's switches say; nothing adds children up into a parent. So that each taken
// account can be read in its place, its ancestors that are not taken come along as context lines.
//
// The rows given (any view; the frame keeps clones without a filter) must have the fields
// vc_code, VC_Name, vc_parent, L_Level, XZTMP and XSTMP (EDatabaseError naming a missing one);
// their cursor stays where it is. A NULL switch is off, a NULL level 0.
class ReportPreview {
public:
    struct Line {
        QString code;
        QString name;
        int level = 0;        // L_Level, for the indentation
        bool context = false; // an ancestor shown for its place, not taken itself
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Section {
        std::vector<Line> lines; // in tree order
        int taken = 0;           // the accounts taken; context lines do not count
    };

    ReportPreview() = default; // nothing taken: no copy loaded
    explicit ReportPreview(const Recordset& rows);

    const Section& counted() const { return m_counted; } // "可用头寸"
    const Section& shown() const { return m_shown; }     // "显示"

private:
    Section m_counted;
    Section m_shown;
};
