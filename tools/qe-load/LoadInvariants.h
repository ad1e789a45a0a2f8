#pragma once

#include "LoadPlan.h"

#include <QString>
#include <vector>

struct InvariantCheck {
    QString name;
    bool holds = false;
    QString detail;
};

// After the sessions: verifies every set whose copies differ, as the final checker through the
// business service, then checks as the tables' owner that
// - no account set ever had two pending editors: the accepted changes of the audit trail, replayed
//   in order from the entries at the start, never take a set another operator holds;
// - the calls the sessions counted as accepted (and refused) are the audit's accepted (and
//   refused) rows, and the replay ends on exactly the stored entries and pending editor;
// - after the final verification both copies of every set are equal, and nobody holds one.
std::vector<InvariantCheck> checkLoadInvariants(const LoadDatabase& load, const DatabaseLocation& owner,
                                                int acceptedBySessions, int refusedBySessions);
